#!/usr/bin/env bash
# The build's own generators make their outputs and nothing else: no
# private folder in the cache folder and no key in the state folder of the
# builder's home, with no runtime folder set, as on a build machine.
#   build_tools_outputs.sh ALERT_TOOL PRESETS_TOOL ART_TOOL ART_SOURCES
# Run through in_own_folders.sh, which gives it an empty home and
# temporary folder.
set -u
alert="$1" presets="$2" art="$3" sources="$4"
unset XDG_RUNTIME_DIR XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
out="$TMPDIR/Grüße"
mkdir "$out" || exit 1
status=0
"$alert" "$out/alert.swf" || status=1
"$presets" "$out/FX" >/dev/null || status=1
"$art" "$sources" "$out/art" || status=1
[ -s "$out/alert.swf" ] && [ -n "$(ls -A "$out/FX")" ] && [ -d "$out/art/rsrc" ] || {
  echo "an output is missing" >&2
  status=1
}
rm -rf "$out"
made="$(cd "$HOME" && find . -mindepth 1 | LC_ALL=C sort)"
if [ -n "$made" ]; then
  echo "the build's tools left this in the home folder:" >&2
  printf '%s\n' "$made" >&2
  rm -rf "$HOME"/.[!.]* "$HOME"/*
  status=1
fi
exit "$status"
