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

cat > "$scratch/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
quillet="$1"
env -u QT_QPA_PLATFORM "$quillet" &
pid=$!
shown=no
for _ in $(seq 1 200); do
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
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 5 s after SIGTERM" >&2
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
INSIDE

status=0
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" \
  xvfb-run -a /bin/bash "$scratch/inside.sh" "$quillet" || status=$?
[ "$status" = 0 ] || { echo "ended with $status" >&2; exit 1; }
xmllint --noout "$scratch/config/quillet/quillet.xml"
grep -q 'key="main_window_x"' "$scratch/config/quillet/quillet.xml"
echo "Quillet opened its main window and ended on SIGTERM."
