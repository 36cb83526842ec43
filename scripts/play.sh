#!/usr/bin/env bash
# Builds the production (release) with its data and plays it from the run directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cd build/release/bin
exec ./demo "$@"
