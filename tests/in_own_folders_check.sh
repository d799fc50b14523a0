#!/usr/bin/env bash
# Checks tests/in_own_folders.sh as CTest uses it: many runs side by side on
# a loaded machine, each sweeping the folders of killed runs while the
# others make theirs, all succeed and leave nothing; so does a run held
# between making its place and locking it while others sweep; and the
# folder of a run killed with SIGKILL goes at the next run.
#   in_own_folders_check.sh WRAPPER WORKERS RUNS LOAD
# WORKERS run the wrapper RUNS times each at once, while LOAD busy processes
# a core share the machine. Exits 0 when every run passed.
set -u
wrapper="$1" workers="$2" runs="$3" load="$4"

# The runs share a parent of this check's own, so no other run of the suite
# sweeps beside them; its name is beyond ASCII, as a user's may be.
parent="$(mktemp -d "${TMPDIR:-/tmp}/wrapper-Grüße-XXXXXX")" || exit 1
results="$(mktemp -d "${TMPDIR:-/tmp}/results-XXXXXX")" || exit 1
busy=""
cleanup() {
  [ -n "$busy" ] && kill "$busy" 2>/dev/null && wait "$busy" 2>/dev/null
  rm -rf "$parent" "$results"
}
trap cleanup EXIT
status=0
fail() {
  echo "FAILED: $*" >&2
  status=1
}

if [ "$load" -gt 0 ]; then
  stress-ng --cpu $(($(nproc) * load)) --quiet >/dev/null 2>&1 &
  busy=$!
fi

# Each run's test makes a file in its temporary folder and removes it: a
# folder swept from under the run fails it.
worker() {
  for _ in $(seq "$runs"); do
    TMPDIR="$parent" bash "$wrapper" sh -c ': >"$TMPDIR/f" && rm "$TMPDIR/f"' >"$results/out.$1" 2>&1 || {
      echo failed >>"$results/failed"
      cat "$results/out.$1" >&2
    }
  done
}
pids=()
for w in $(seq "$workers"); do
  worker "$w" &
  pids+=($!)
done
wait "${pids[@]}"
failures=0
[ -f "$results/failed" ] && failures="$(wc -l <"$results/failed")"
[ -n "$busy" ] && kill "$busy" && wait "$busy" 2>/dev/null
busy=""
[ "$failures" -eq 0 ] || fail "$failures of $((workers * runs)) runs side by side failed"
left="$(ls -A "$parent")"
[ -z "$left" ] || fail "the runs side by side left: $left"

# A run held between making its place and locking it, as a loaded machine
# may hold it between two process starts, while another run sweeps: three
# times over, then it goes on freely. It still gets a folder of its own and
# its test runs. The hold is a stand-in for flock first on the held run's
# PATH: a call that waits for a lock says so and waits for the word to go.
mkdir "$results/bin"
mkfifo "$results/said" "$results/go"
cat >"$results/bin/flock" <<EOS
#!/bin/bash
if [ "\$1" != -n ] && [ ! -e "$results/free" ]; then
  echo held >"$results/said"
  read -r _ <"$results/go"
fi
exec "$(command -v flock)" "\$@"
EOS
chmod +x "$results/bin/flock"
# Open both ways, so that a read waits for a line and never for a writer.
exec 7<>"$results/said"
(
  PATH="$results/bin:$PATH" TMPDIR="$parent" bash "$wrapper" sh -c ': >"$TMPDIR/f" && rm "$TMPDIR/f"' \
    >"$results/held" 2>&1
  echo "ended $?" >"$results/said"
) &
swept=0
while read -r word code <&7; do
  [ "$word" = ended ] && break
  TMPDIR="$parent" bash "$wrapper" true || fail "a run beside the held one failed"
  swept=$((swept + 1))
  [ "$swept" -lt 3 ] || : >"$results/free"
  echo go >"$results/go"
done
exec 7<&-
wait
[ "$code" = 0 ] || fail "the run held while $swept others swept failed: $(cat "$results/held")"
left="$(ls -A "$parent")"
[ -z "$left" ] || fail "the held run left: $left"

# A run killed while its test runs: its test says where it is, and both are
# killed at once, as a time-out kills them. A run that ends before it says
# anything ends the read too.
mkfifo "$results/where"
TMPDIR="$parent" bash "$wrapper" sh -c 'echo "$$ $TMPDIR"; exec sleep 100000 >/dev/null' >"$results/where" &
killed=$!
read -r inner folder <"$results/where" || fail "the run to be killed ended first"
kill -KILL "$killed" ${inner:+"$inner"}
wait "$killed" 2>/dev/null
[ -d "$folder" ] || fail "the killed run's temporary folder was not there while it ran"
TMPDIR="$parent" bash "$wrapper" true || fail "the run after a killed one failed"
[ ! -e "$folder" ] || fail "the killed run's folder is still there after the next run"
left="$(ls -A "$parent")"
[ -z "$left" ] || fail "the run after a killed one left: $left"

[ "$status" -eq 0 ] && echo "$((workers * runs)) runs side by side, one held while others swept and one killed: nothing left"
exit "$status"
