#!/usr/bin/env bash
# Starts the release build's demo N times (default 20) under a private Xvfb with SDL's dummy audio
# output, presses ESC once its window is up, and counts the runs that ended with status 0, "ESC
# pressed" as the last line and nothing on standard error. Any other ending fails the script.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
bin=build/release/bin
[ -x "$bin/demo" ] || { echo "build the release preset first"; exit 2; }
if [ -z "${ESC_RUNS_INNER:-}" ]; then
  ESC_RUNS_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$runs"
fi
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
good=0
for i in $(seq 1 "$runs"); do
  (cd "$bin" && SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") &
  pid=$!
  # ESC every 100 ms once the window exists, until the run ends (at most 120 s).
  for _ in $(seq 1 1200); do
    kill -0 "$pid" 2>/dev/null || break
    window=$(xdotool search --name '^Brimvale$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xdotool key --window "$window" Escape 2>/dev/null
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  wait "$pid"
  status=$?
  if [ "$status" -eq 0 ] && [ "$(tail -n 1 "$log/out")" = "ESC pressed" ] && [ ! -s "$log/err" ]; then
    good=$((good + 1))
  else
    echo "run $i: status $status; last line: $(tail -n 1 "$log/out"); standard error: $(head -c 300 "$log/err")"
  fi
done
echo "$good of $runs ESC runs exited 0 with \"ESC pressed\", no signal, nothing on standard error"
[ "$good" -eq "$runs" ]
