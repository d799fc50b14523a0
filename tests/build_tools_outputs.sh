#!/usr/bin/env bash
# The build's own generators make their outputs and nothing else: no
# private folder in the cache folder and no key in the state folder of the
# builder's home, with no runtime folder set, as on a build machine; and the
# grammar generator, run as the build runs it, nothing in /tmp.
#   build_tools_outputs.sh ALERT_TOOL PRESETS_TOOL ART_TOOL ART_SOURCES GRAMMAR ANTLR_COMMAND...
# Run through in_own_folders.sh, which gives it an empty home and
# temporary folder.
set -u
alert="$1" presets="$2" art="$3" sources="$4" grammar="$5"
shift 5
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
# Java writes in /tmp whatever TMPDIR says. A /tmp of its own, empty, in a
# mount namespace of its own shows what the generator leaves there, without
# mistaking what other programs keep in the machine's /tmp for it. The
# generator works in its folder by relative names: the folder stays its
# working folder even where the new /tmp covers the path that led to it.
mkdir "$out/grammar" || exit 1
cp "$grammar" "$(dirname "$grammar")"/*TokenTypes.txt "$out/grammar/" || exit 1
if unshare -rm true 2>/dev/null; then
  left="$(cd "$out/grammar" && GRAMMAR="$(basename "$grammar")" unshare -rm sh -c '
    mount -t tmpfs quillet-tmp /tmp || exit 90
    "$@" -o . "$GRAMMAR" >/dev/null || exit 91
    ls -A /tmp' sh "$@")"
  case $? in
    0) ;;
    90) echo "no /tmp of its own could be mounted" >&2; status=1 ;;
    *) echo "the grammar generator failed" >&2; status=1 ;;
  esac
  if [ -n "$left" ]; then
    echo "the grammar generator left this in /tmp:" >&2
    printf '%s\n' "$left" >&2
    status=1
  fi
  ls "$out/grammar"/*.cpp >/dev/null 2>&1 || { echo "the grammar generator made no source" >&2; status=1; }
else
  echo "no mount namespace can be made here: what the grammar generator leaves in /tmp is not checked" >&2
fi
rm -rf "$out"
made="$(cd "$HOME" && find . -mindepth 1 | LC_ALL=C sort)"
if [ -n "$made" ]; then
  echo "the build's tools left this in the home folder:" >&2
  printf '%s\n' "$made" >&2
  rm -rf "$HOME"/.[!.]* "$HOME"/*
  status=1
fi
exit "$status"
