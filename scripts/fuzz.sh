#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each one for the given number of seconds (default 30), starting from the seeds in fuzz/corpus.
# Any crash, leak, sanitizer report or timeout fails the script; the input is kept under
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-4}"

mkdir -p build/fuzz/artifacts
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "=== fuzzing $name for ${seconds}s"
  log=build/fuzz/$name.log
  if ! "$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$name"- \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; the input is under build/fuzz/artifacts/, the log in $log"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
done
