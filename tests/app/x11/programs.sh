#!/usr/bin/env bash
# The external preview's player is built beside quillet, scripts/run builds
# it, and it explains itself on --help (exit 0) without needing a display.
set -euo pipefail
player="$1"
source_dir="$2"

[ -x "$player" ] || { echo "no player program at $player" >&2; exit 1; }
status=0
out="$(env -u DISPLAY -u QT_QPA_PLATFORM "$player" --help)" || status=$?
[ "$status" = 0 ] || { echo "--help ended with $status" >&2; exit 1; }
case "$out" in
  "usage: quillet-player MOVIE.swf"*) ;;
  *) echo "--help printed: $out" >&2; exit 1 ;;
esac
# Without a movie it still says how it is used, and fails.
if env -u DISPLAY "$player" 2>/dev/null; then echo "ran without a movie" >&2; exit 1; fi

grep -Eq -- '--target quillet quillet-player( |$)' "$source_dir/scripts/run" \
  || { echo "scripts/run does not build quillet-player" >&2; exit 1; }
echo "quillet-player is built and answers --help."
