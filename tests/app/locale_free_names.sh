#!/usr/bin/env bash
# The programs never link the C++ locale's wide converter
# (std::codecvt<wchar_t, char>), through which std::filesystem turns paths
# into wide strings and back and wide streams write: under the classic "C"
# locale, which the C++ library keeps whatever the user's is, it throws on
# the first letter beyond ASCII. Names go through our own UTF-8 functions.
#   locale_free_names.sh BINARY...
set -euo pipefail
status=0
for binary in "$@"; do
  used="$(nm -D -C --undefined-only "$binary" | grep -F 'codecvt<wchar_t, char' || true)"
  if [ -n "$used" ]; then
    echo "$binary converts wide text through the C++ locale:"
    echo "$used"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no wide conversion through the C++ locale in $# programs"
exit "$status"
