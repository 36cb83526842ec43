#!/usr/bin/env bash
# Starts a build's demo N times (default 20) under a private Xvfb with SDL's dummy audio output and
# ends or leaves each run one way, then checks how it ended. Any other ending fails the script.
#   scripts/esc-runs.sh [runs] [mode]
# Modes:
#   esc            (default) ESC every 100 ms once the window is up: status 0, "ESC pressed" last
#   first-moment   one ESC at a random moment of the window's first 3 s: status 0, "ESC pressed" last
#   minimised-esc  the window unmapped at a random moment of its first 3 s, then one ESC: as above
#   minimised-end  the window unmapped at a random moment of its first 3 s and left so: the run
#                  ends by itself at the end point (about 103 s) with status 0
#   end            nothing is done: the run ends by itself at the end point
#   closed         the window destroyed by another client (xdotool windowclose) at a random moment
#                  of its first 3 s: status 0 within 5 s of it, nothing on standard error
#   killed         the demo's X connection killed (xdotool windowkill) at a random moment of the
#                  window's first 3 s: status 1 within 5 s of it, and on standard error one line
#                  only, "demo: X connection to :N broken"
#   elsewhere      started from an empty folder through its full path, ESC every 100 ms once
#                  "shaders linked ok" is printed: status 0, "ESC pressed" last
#   closed-output  started with standard output and error closed (>&- 2>&-), one ESC at a random
#                  moment of the window's first 6 s (settling, start-up or play): status 0
#   damaged-music  a copy of the run directory whose zene.ogg has one random byte past its header
#                  pages changed: status 1 before the music plays, the load failure naming the page
#                  last, no "shaders linked ok"
#   no-thread      every thread refused (a 2 GB stack limit under a 1.5 GB address space, the GL
#                  driver told to start no threads of its own): status 1, "cannot start a thread:
#                  Resource temporarily unavailable" last; the release build only, as the sanitizer
#                  cannot run under an address-space limit
#   little-memory  an address space of 1.6 GB: status 1 with one line beyond the start-up lines,
#                  whichever allocation fails first, and never "terminate called"; release build only
#   unread-output  started with standard output a pipe whose reader is already gone (as `demo |
#                  true`), ESC every 100 ms once the window is up: status 0
#   no-context     no GL context can be made (LIBGL_ALWAYS_INDIRECT=1, which the server refuses):
#                  status 1, "window system error: Unable to create OpenGL 1.0 context (flags 0,
#                  profile 0)" last, and freeglut's line of the same alone on standard error
#   lost-at-init   the X connection lost while GLUT opens the display (a forwarder to the server
#                  closes it when the program first names GLX): status 1, and on standard error one
#                  line only, "demo: X connection to 127.0.0.1:N broken"
# The other modes' runs must also leave standard error empty, and every run must end within 150 s.
# closed and killed print, run by run, the moment of the act and the time from it to the end.
# Environment: BIN (the run directory, default build/release/bin; build/asan/bin for the sanitizer
# build), SCREEN (the Xvfb screen, default 1280x1024x24; 1x1x24 for a screen too small to draw on).
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
mode=${2:-esc}
bin=${BIN:-build/release/bin}
screen=${SCREEN:-1280x1024x24}
[ -x "$bin/demo" ] || { echo "build the preset of $bin first"; exit 2; }
# The sanitizer build runs as its test preset runs it: leak check on, the system libraries' known
# leaks suppressed, and a D-Bus address that fails at once rather than autolaunching a bus.
if [[ "$bin" == *asan* ]]; then
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus
fi
case "$mode" in
  esc | first-moment | minimised-esc | minimised-end | end | closed | killed | elsewhere | closed-output) ;;
  unread-output | damaged-music | no-context | lost-at-init) ;;
  no-thread | little-memory)
    [[ "$bin" == *asan* ]] && { echo "$mode runs the release build only: the sanitizer cannot start under an address-space limit"; exit 2; }
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
if [ -z "${ESC_RUNS_INNER:-}" ]; then
  ESC_RUNS_INNER=1 exec xvfb-run -a -s "-screen 0 $screen" "$0" "$runs" "$mode"
fi
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
limit=1500  # tenths of a second

case "$mode" in
  end | minimised-end) expected="shaders linked ok" ;;
  *) expected="ESC pressed" ;;
esac

# A random moment of the first 3 s (6 s with closed output), in seconds.
randomMoment() { printf '%d.%03d' $((RANDOM % ${1:-3})) $((RANDOM % 1000)); }

# Changes one random byte of an Ogg file, past its two header pages.
damageMusic() {
  python3 - "$1" <<'PY'
import random, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
at = 0
for _ in range(2):
    at += 27 + data[at + 26] + sum(data[at + 27:at + 27 + data[at + 26]])
data[random.randrange(at, len(data))] ^= random.randrange(1, 256)
open(path, 'wb').write(data)
PY
}

# Forwards the X server of $DISPLAY from 127.0.0.1 on the first free display number from 100 on,
# written to the file $1 once it listens; relays one connection and closes it, unheard, the
# moment the client first names the GLX extension.
cuttingProxy() {
  python3 - "${DISPLAY#:}" "$1" <<'PY'
import select, socket, sys
listener = socket.socket()
for number in range(100, 400):
    try:
        listener.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
listener.listen(1)
open(sys.argv[2], "w").write("%d\n" % number)
client, _ = listener.accept()
server = socket.socket(socket.AF_UNIX)
server.connect("/tmp/.X11-unix/X" + sys.argv[1])
heard = b""
while True:
    ready, _, _ = select.select([client, server], [], [])
    if client in ready:
        data = client.recv(65536)
        heard += data
        if not data or b"GLX" in heard:
            break
        server.sendall(data)
    if server in ready:
        data = server.recv(65536)
        if not data:
            break
        client.sendall(data)
PY
}

# Starts the demo the mode's way, in the background.
startDemo() {
  case "$mode" in
    elsewhere)
      mkdir -p "$log/elsewhere"
      (cd "$log/elsewhere" && SDL_AUDIODRIVER=dummy exec "$runDir/demo" >"$log/out" 2>"$log/err") &
      ;;
    closed-output) (cd "$bin" && SDL_AUDIODRIVER=dummy exec ./demo >&- 2>&-) & ;;
    damaged-music)
      rm -rf "$log/run" && mkdir -p "$log/run/Data"
      cp "$bin/demo" "$bin/stuff.dat" "$bin/zene.ogg" "$log/run/" && cp "$bin/Data/beta5.vta" "$log/run/Data/"
      damageMusic "$log/run/zene.ogg"
      (cd "$log/run" && SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") &
      ;;
    no-thread)
      (cd "$bin" && ulimit -s 2000000 && ulimit -v 1500000 &&
        LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") &
      ;;
    little-memory) (cd "$bin" && ulimit -v 1600000 && SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") & ;;
    unread-output)
      # Python ignores SIGPIPE itself; the program gets the shell's default, as a user's would.
      (cd "$bin" && SDL_AUDIODRIVER=dummy exec python3 -c '
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
reader, writer = os.pipe()
os.close(reader)
os.dup2(writer, 1)
os.execv("./demo", ["./demo"])' 2>"$log/err") &
      ;;
    no-context)
      (cd "$bin" && LIBGL_ALWAYS_INDIRECT=1 SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") &
      ;;
    lost-at-init)
      rm -f "$log/proxy"
      cuttingProxy "$log/proxy" &
      proxy=$!
      for _ in $(seq 1 50); do [ -s "$log/proxy" ] && break; sleep 0.1; done
      proxied="127.0.0.1:$(cat "$log/proxy")"
      # The server asks for the cookie it gave xvfb-run's clients, and a client of 127.0.0.1 looks it
      # up by that display number.
      xauth add "$proxied" MIT-MAGIC-COOKIE-1 "$(xauth list "$DISPLAY" | awk '{ print $3; exit }')"
      (cd "$bin" && DISPLAY=$proxied SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") &
      ;;
    *) (cd "$bin" && SDL_AUDIODRIVER=dummy exec ./demo >"$log/out" 2>"$log/err") & ;;
  esac
}
runDir=$(cd "$bin" && pwd)

good=0
for i in $(seq 1 "$runs"); do
  : >"$log/out"
  : >"$log/err"
  startDemo
  pid=$!
  window=""
  acted=0
  moment=$(randomMoment "$([ "$mode" = closed-output ] && echo 6 || echo 3)")
  for _ in $(seq 1 $limit); do
    kill -0 "$pid" 2>/dev/null || break
    if [ -z "$window" ]; then
      window=$(xdotool search --name '^Brimvale$' 2>/dev/null | head -n 1)
      [ -n "$window" ] && found=$(date +%s.%N)
    fi
    if [ -n "$window" ]; then
      case "$mode" in
        esc | unread-output) xdotool key --window "$window" Escape 2>/dev/null ;;
        elsewhere) grep -qx "shaders linked ok" "$log/out" && xdotool key --window "$window" Escape 2>/dev/null ;;
        first-moment | closed-output | minimised-esc | minimised-end | closed | killed)
          if [ "$acted" -eq 0 ] && awk -v a="$(date +%s.%N)" -v b="$found" -v m="$moment" 'BEGIN { exit !(a - b >= m) }'; then
            acted=1
            case "$mode" in
              first-moment | closed-output) xdotool key --window "$window" Escape 2>/dev/null ;;
              minimised-esc)
                xdotool windowunmap "$window" 2>/dev/null
                sleep 0.5
                xdotool key --window "$window" Escape 2>/dev/null
                ;;
              minimised-end) xdotool windowunmap "$window" 2>/dev/null ;;
              closed) xdotool windowclose "$window" 2>/dev/null ;;
              killed) xdotool windowkill "$window" 2>/dev/null ;;
            esac
            acted_at=$(date +%s.%N)
            # The end is waited for from here, so that its time is measured, not polled.
            case "$mode" in closed | killed) break ;; esac
          fi
          ;;
      esac
    fi
    sleep 0.1
  done
  hung=0
  case "$mode" in
    closed | killed)
      # The run must end within 5 s of the act: after that it is stopped and counts as hung.
      rm -f "$log/late"
      [ "$acted" -eq 1 ] && (sleep 5 && kill -KILL "$pid" 2>/dev/null && touch "$log/late") &
      watchdog=$!
      wait "$pid"
      status=$?
      ended=$(date +%s.%N)
      kill "$watchdog" 2>/dev/null
      wait "$watchdog" 2>/dev/null
      [ -e "$log/late" ] && hung=1
      took=$(awk -v a="$ended" -v b="${acted_at:-$ended}" 'BEGIN { printf "%.3f", a - b }')
      slowest=$(awk -v a="$took" -v b="${slowest:-0}" 'BEGIN { print (a > b ? a : b) }')
      times="${times:-}${times:+ }$moment:$took"
      ;;
    *)
      kill -0 "$pid" 2>/dev/null && { hung=1; kill -KILL "$pid"; }
      wait "$pid"
      status=$?
      ;;
  esac
  [ -n "${proxy:-}" ] && { kill "$proxy" 2>/dev/null; wait "$proxy" 2>/dev/null; proxy=""; }
  last=$(tail -n 1 "$log/out")
  case "$mode" in
    closed) ok=$([ "$acted" -eq 1 ] && [ "$hung" -eq 0 ] && [ "$status" -eq 0 ] && [ ! -s "$log/err" ] && echo 1) ;;
    killed)
      ok=$([ "$acted" -eq 1 ] && [ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ "$(wc -l <"$log/err")" -eq 1 ] &&
        grep -qx 'demo: X connection to .* broken' "$log/err" && echo 1)
      ;;
    closed-output) ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 0 ] && echo 1) ;;
    unread-output) ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 0 ] && [ ! -s "$log/err" ] && echo 1) ;;
    no-context)
      failure="Unable to create OpenGL 1.0 context (flags 0, profile 0)"
      ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ "$last" = "window system error: $failure" ] &&
        [ "$(cat "$log/err")" = "freeglut (glframework): $failure" ] && echo 1)
      ;;
    lost-at-init)
      ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ "$(cat "$log/err")" = "demo: X connection to $proxied broken" ] &&
        [ "$(cat "$log/out")" = "oke" ] && echo 1)
      ;;
    damaged-music)
      ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ ! -s "$log/err" ] && ! grep -q "shaders linked ok" "$log/out" &&
        echo "$last" | grep -qE '^cannot load music file ".*": error 8 \(Ogg page [0-9]+ at byte [0-9]+ is damaged \(.*\)\)$' &&
        echo 1)
      ;;
    no-thread)
      ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ ! -s "$log/err" ] &&
        [ "$last" = "cannot start a thread: Resource temporarily unavailable" ] && echo 1)
      ;;
    little-memory)
      said=$(cat "$log/out" "$log/err" | grep -cvE '^(oke|playing @ .*|window resolution = .*|shaders linked ok)$')
      ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 1 ] && [ "$said" -eq 1 ] && ! grep -q "terminate called" "$log/err" &&
        echo 1)
      last="$last $(tail -n 1 "$log/err")"
      ;;
    *) ok=$([ "$hung" -eq 0 ] && [ "$status" -eq 0 ] && [ "$last" = "$expected" ] && [ ! -s "$log/err" ] && echo 1) ;;
  esac
  if [ "$ok" = 1 ]; then
    good=$((good + 1))
  else
    echo "run $i (moment $moment s): status $status; hung: $hung; last line: $last; standard error: $(head -c 300 "$log/err")"
  fi
done
case "$mode" in
  closed | killed)
    want=$([ "$mode" = closed ] && echo "exited 0, nothing on standard error" ||
      echo "exited 1, one line on standard error")
    echo "$good of $runs $mode runs on $screen ($bin) $want, within 5 s of the act (the slowest: ${slowest:-0} s)"
    echo "act moment:seconds from the act to the end, run by run: ${times:-}"
    ;;
  closed-output | unread-output) echo "$good of $runs $mode runs on $screen ($bin) exited 0" ;;
  no-context) echo "$good of $runs $mode runs on $screen ($bin) exited 1 with freeglut's line and the program's alone" ;;
  lost-at-init) echo "$good of $runs $mode runs on $screen ($bin) exited 1 with the program's line of the lost connection alone" ;;
  damaged-music) echo "$good of $runs $mode runs on $screen ($bin) exited 1 before playing, the damaged page named last" ;;
  no-thread) echo "$good of $runs $mode runs on $screen ($bin) exited 1 with the refused thread's line last" ;;
  little-memory) echo "$good of $runs $mode runs on $screen ($bin) exited 1 with one line beyond the start-up lines" ;;
  *) echo "$good of $runs $mode runs on $screen ($bin) exited 0 with \"$expected\" last, nothing on standard error" ;;
esac
[ "$good" -eq "$runs" ]
