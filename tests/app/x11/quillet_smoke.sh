#!/usr/bin/env bash
# Starts Quillet on a virtual X display with a fresh home, waits for its main
# window, sends SIGTERM and checks that it ends with 0 and leaves readable
# settings. Also checks --version, which needs no display.
set -euo pipefail
quillet="$1"

version="$(env -u DISPLAY "$quillet" --version)"
[ "$version" = "Quillet 1.121" ] || { echo "--version printed: $version" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run" && chmod 700 "$scratch/run"

# Without a display the program says so and ends.
if env -u DISPLAY -u QT_QPA_PLATFORM "$quillet" 2>"$scratch/err"; then
  echo "started without a display" >&2; exit 1
fi
grep -q "Quillet needs a graphical display (X11 or XWayland): set DISPLAY." "$scratch/err"

# Every wait here asks again every tenth of a second until what it waits for
# has come, or the process it waits on ended; it gives up only after so long
# that nothing but a hang reaches it, on however crowded a machine (the
# test's time-out in CTest lies beyond).
longest_wait=300

cat > "$scratch/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
quillet="$1"
longest_wait="$2"
env -u QT_QPA_PLATFORM "$quillet" &
pid=$!
shown=no
until=$((SECONDS + longest_wait))
while [ "$SECONDS" -lt "$until" ]; do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Quillet: Untitled"'; then shown=yes; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$shown" != yes ]; then
  echo "no window titled \"Quillet: Untitled\" appeared" >&2
  kill -KILL "$pid" 2>/dev/null
  exit 1
fi
kill -TERM "$pid"
until=$((SECONDS + longest_wait))
while [ "$SECONDS" -lt "$until" ]; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running $longest_wait s after SIGTERM" >&2
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
INSIDE

# A display of our own on the first free number, which Xvfb names once it
# accepts connections: nothing to guess, no number two runs could share and
# no cookie to match. -noreset: a server that resets when its last client
# leaves closes every connection still being set up, so the program starting
# while a probe below disconnects would be refused the display now and then.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
number=""
read -r -t "$longest_wait" number <"$scratch/display" || true
[ -n "$number" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
# The program must find a display that answers: wait (bounded) until one
# client is served, and say what the server said if none is.
served=no
until=$((SECONDS + longest_wait))
while [ "$SECONDS" -lt "$until" ]; do
  if DISPLAY=":$number" xwininfo -root >/dev/null 2>&1; then served=yes; break; fi
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ "$served" = yes ] || { echo "display :$number serves no client:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }

status=0
# Every folder the program keeps something in is the scratch folder's, so
# nothing of the run stays in the user's own (the key of its records, its
# private folder, Qt's and the window manager's caches).
DISPLAY=":$number" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" \
  XDG_STATE_HOME="$scratch/state" XDG_CACHE_HOME="$scratch/cache" /bin/bash "$scratch/inside.sh" "$quillet" "$longest_wait" || status=$?
[ "$status" = 0 ] || { echo "ended with $status; the display's server said:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
xmllint --noout "$scratch/config/quillet/quillet.xml"
grep -q 'key="main_window_x"' "$scratch/config/quillet/quillet.xml"
echo "Quillet opened its main window and ended on SIGTERM."
