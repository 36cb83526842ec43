#!/usr/bin/env bash
# Runs the Windows build's demo.exe under Wine on the current X display and checks what a user
# meets, one scenario a call:
#   demo_run.sh plays RUN_DIR            start-up lines, its window over the whole screen, ESC
#                                        ends it with status 0
#   demo_run.sh missing RUN_DIR          no bass.dll: one line, status 1
#   demo_run.sh planted RUN_DIR          bass.dll only in the current directory and on PATH: the
#                                        same as missing, that copy is never loaded
#   demo_run.sh lacking RUN_DIR LIBRARY  a bass.dll without one entry point (LIBRARY, built
#                                        without it; the name is in the file name after "lacks_")
# Wine's settings (WINEPREFIX, WINEDEBUG, SDL_AUDIODRIVER) come from the environment.
set -euo pipefail
scenario=$1
run_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED ($scenario): $*"
  echo "--- standard output:"
  cat "$work/out" 2>/dev/null || true
  exit 1
}

# A copy of the run directory without "bass.dll".
copy_run_dir() {
  mkdir -p "$1/Data"
  cp "$run_dir/demo.exe" "$run_dir/stuff.dat" "$run_dir/zene.ogg" "$1/"
  cp "$run_dir/Data/beta5.vta" "$1/Data/"
}

# Runs demo.exe to its end; the output (line ends made Unix ones) in $work/out, status in $status.
run_to_end() {
  local exe=$1
  shift
  set +e
  timeout 300 "$@" wine "$exe" >"$work/raw" 2>"$work/err" </dev/null
  status=$?
  set -e
  tr -d '\r' <"$work/raw" >"$work/out"
}

expect_output() {
  local expected=$1
  [ "$(cat "$work/out")" == "$expected" ] || fail "standard output is not: $expected"
}

case "$scenario" in
  missing)
    copy_run_dir "$work/run"
    run_to_end "$work/run/demo.exe"
    expect_output $'oke\nfatal error while loading bass.dll'
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    ;;
  planted)
    copy_run_dir "$work/run"
    mkdir -p "$work/elsewhere"
    cp "$run_dir/bass.dll" "$work/elsewhere/"
    cd "$work/elsewhere"
    run_to_end "$work/run/demo.exe" env WINEPATH="$work/elsewhere"
    expect_output $'oke\nfatal error while loading bass.dll'
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    ;;
  lacking)
    library=$3
    name=${library##*lacks_}
    name=${name%.dll}
    copy_run_dir "$work/run"
    cp "$library" "$work/run/bass.dll"
    run_to_end "$work/run/demo.exe"
    # Nothing of the library is called: the stand-in would say so on standard output.
    expect_output "oke"$'\n'"fatal error while loading bass.dll: missing entry point $name"
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    ;;
  plays)
    cd "$run_dir"  # the mesh file is opened under Data/ of the current directory
    wine "$run_dir/demo.exe" >"$work/raw" 2>"$work/err" </dev/null &
    pid=$!
    for ((i = 0; i < 600; i++)); do
      grep -q "shaders linked ok" "$work/raw" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
    grep -q "shaders linked ok" "$work/raw" || { kill "$pid" 2>/dev/null || true; tr -d '\r' <"$work/raw" >"$work/out"; fail "start-up did not finish"; }
    # A look at the screen in the first beats: the window covers it. A loaded machine shows the
    # window and its first frames late, so both are looked for again until they are there.
    window=
    for ((i = 0; i < 60; i++)); do
      window=$(xdotool search --name '^Brimvale$' 2>/dev/null | head -n 1 || true)
      [ -n "$window" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 1
    done
    [ -n "$window" ] || { kill "$pid" 2>/dev/null || true; fail "no window titled Brimvale"; }
    for ((i = 0; i < 30; i++)); do
      sleep 1
      xwd -root -silent >"$work/screen.xwd"
      python3 "$(dirname "$0")/screen_share.py" "$work/screen.xwd" >"$work/screen"
      awk -v share="$(sed -n 's/^SHARE=//p' "$work/screen")" 'BEGIN { exit !(share >= 0.1) }' && break
    done
    xdotool getwindowgeometry --shell "$window" >"$work/geometry"
    # ESC through the X server, as a key press into the focused window. Other tests' windows come
    # and go on the same display: focus ours each time, and try again until it has ended.
    for ((i = 0; i < 30; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      # Two commands: chained after the search, the key would go as a synthetic event to the
      # window, which Wine ignores; on its own it goes through the X server to the focus.
      xdotool search --name '^Brimvale$' windowfocus 2>/dev/null || true
      xdotool key Escape
      sleep 1
    done
    set +e
    wait "$pid"
    status=$?
    set -e
    tr -d '\r' <"$work/raw" >"$work/out"
    [ "$status" -eq 0 ] || fail "status $status, not 0"
    mapfile -t lines <"$work/out"
    [ "${lines[0]}" == "oke" ] || fail "first line is not oke"
    [[ "${lines[1]}" == "playing @ "?* ]] || fail "second line does not name the audio device"
    [[ "${lines[2]}" =~ ^window\ resolution\ =\ \([0-9]+,[0-9]+\)$ ]] || fail "third line is not the window resolution"
    [ "${lines[3]}" == "shaders linked ok" ] || fail "fourth line is not shaders linked ok"
    [ "${lines[-1]}" == "ESC pressed" ] || fail "last line is not ESC pressed"
    # This driver has the swap-control extension: nothing is said about it.
    ! grep -q "wglSwapInterval" "$work/out" || fail "the swap-interval line appeared"
    for size in $(grep -E '^(WIDTH|HEIGHT)=' "$work/screen"); do
      grep -qx "$size" "$work/geometry" ||
        fail "the window does not cover the screen: $(tr '\n' ' ' <"$work/geometry")"
    done
    share=$(sed -n 's/^SHARE=//p' "$work/screen")
    echo "share of the screen drawn (not black): $share"
    # The intro's first beats cover most of the screen; a black screen means no frame was drawn.
    awk -v share="$share" 'BEGIN { exit !(share >= 0.1) }' || fail "the screen is black: nothing drawn"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "ok ($scenario)"
