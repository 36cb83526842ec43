#!/usr/bin/env bash
# Builds everything and runs every test: the release build, the same tests under
# AddressSanitizer/UndefinedBehaviorSanitizer, the Windows build (cross-compiled, its tests under
# Wine) and a short fuzzing run. GL tests need a display: they run under Xvfb with Mesa's software
# rasteriser on a 24-bit screen (for an alpha visual).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
# The Windows build's compiler, Wine and libraries are fetched and built while the Linux builds
# run (the downloads and the package installation wait on the network and the disk, not on the
# processors); its report is shown when the Windows build needs them.
windeps_log=$(mktemp)
trap 'rm -f "$windeps_log"' EXIT
bash scripts/windeps.sh >"$windeps_log" 2>&1 &
windeps=$!
# One layout for every C++ file (.clang-format at the root); a file off it fails the run here.
echo "=== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The server stays as it is when its last client leaves: GL tests come and go all the time, and a
# reset would drop a test's connection made at that moment.
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }

for preset in release asan; do
  echo "=== $preset build and tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  # The whole run of the production plays its music in real time: once is enough.
  if [ "$preset" = release ]; then
    xvfb ctest --preset "$preset" -j"$jobs"
  else
    xvfb ctest --preset "$preset" -j"$jobs" -LE wholerun
  fi
done

# The Windows build takes its data from the release build above.
echo "=== windows build (MinGW-w64) and its tests under Wine"
wait "$windeps" || { cat "$windeps_log"; echo "scripts/windeps.sh failed"; exit 1; }
cat "$windeps_log"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
xvfb ctest --preset windows -j"$jobs"

if [ -f scripts/fuzz.sh ]; then
  echo "=== short fuzzing run"
  bash scripts/fuzz.sh 10
fi
