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

# Each run owns NAME.lock, locked for the whole run, and the folder NAME.d
# beside it. The folder is made only by a run that already holds the lock
# of its name, and goes before the lock file does, so a folder whose lock
# is free belongs to a run that was killed, never to one just starting.

# True while fd 9 is locked and still NAME.lock itself: a run that swept a
# killed run's lock file in between leaves us holding an unlinked one.
holds() { [ /dev/fd/9 -ef "$1" ]; }

# The folders of runs that were killed (a time-out ends the test and this
# script at once) go at the next run.
for lock in "$parent"/quillet-test-??????.lock; do
  [ -f "$lock" ] && [ -O "$lock" ] && [ ! -L "$lock" ] || continue
  {
    flock -n 9 && holds "$lock" || continue
    old="${lock%.lock}.d"
    if [ -d "$old" ] && [ -O "$old" ] && [ ! -L "$old" ]; then
      chmod -R u+rwX "$old" && rm -rf "$old"
    fi
    [ -e "$old" ] || rm -f "$lock"
  } 2>/dev/null 9<"$lock"
done

base=""
for _ in {1..20}; do
  lock="$(mktemp "$parent/quillet-test-XXXXXX.lock")" || exit 1
  if { exec 9<"$lock"; } 2>/dev/null && flock 9 && holds "$lock"; then
    if mkdir -m 700 "${lock%.lock}.d" 2>/dev/null; then
      base="${lock%.lock}.d"
      break
    fi
    rm -f "$lock"
  fi
  exec 9<&-
done
if [ -z "$base" ]; then
  echo "in_own_folders.sh: no folder of its own could be made in $parent" >&2
  exit 1
fi
mkdir "$base/tmp" "$base/home" || exit 1
export TMPDIR="$base/tmp" HOME="$base/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR

"$@" 9<&-
status=$?

# A folder the test left read-only is still looked into and removed.
chmod -R u+rwX "$base" 2>/dev/null
left="$(cd "$base" && find tmp home -mindepth 1 -maxdepth 4 2>/dev/null | LC_ALL=C sort)"
rm -rf "$base"
[ -e "$base" ] || rm -f "$lock"
if [ -n "$left" ]; then
  echo "The test left these behind in its temporary and home folders:" >&2
  printf '%s\n' "$left" | head -n 40 >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
