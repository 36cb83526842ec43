#!/usr/bin/env bash
# Builds the production (release) and the run data it reads, and plays it from the run directory.
# The tests and benchmarks are left to the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target demo brimvale_data
cd build/release/bin
exec ./demo "$@"
