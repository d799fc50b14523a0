#!/usr/bin/env bash
# Runs a test command in folders of its own and fails it when it leaves
# anything in them, whether the test passed or failed: the temporary folder
# ($TMPDIR) and the home folder, with every XDG base folder below it, start
# empty under one fresh folder, which goes afterwards. Programs the test
# starts inherit them, so what they leave counts too. There is no runtime
# folder, as on a machine without a desktop session: a test that starts
# something needing one gives it one of its own.
#   in_own_folders.sh COMMAND [ARGUMENT...]
set -u
parent="${TMPDIR:-/tmp}"

# The folder of a run that was killed (a time-out ends the test and this
# script at once) goes at the next run: its lock is no longer held.
for old in "$parent"/quillet-test-??????; do
  [ -d "$old" ] && [ -O "$old" ] && [ ! -L "$old" ] || continue
  { flock -n 9 && chmod -R u+rwX "$old" && rm -rf "$old"; } 9<"$old" 2>/dev/null
done
# The lock is held from the folder's first moment to its last; one removed
# by a run that took it in between is made again.
for _ in 1 2 3; do
  base="$(mktemp -d "$parent/quillet-test-XXXXXX")" || exit 1
  exec 9<"$base" && flock 9 && [ -d "$base" ] && break
  exec 9<&-
done
mkdir "$base/tmp" "$base/home" || exit 1
export TMPDIR="$base/tmp" HOME="$base/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR

"$@" 9<&-
status=$?

# A folder the test left read-only is still looked into and removed.
chmod -R u+rwX "$base" 2>/dev/null
left="$(cd "$base" && find tmp home -mindepth 1 -maxdepth 4 2>/dev/null | LC_ALL=C sort)"
rm -rf "$base"
if [ -n "$left" ]; then
  echo "The test left these behind in its temporary and home folders:" >&2
  printf '%s\n' "$left" | head -n 40 >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
