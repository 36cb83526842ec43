#!/usr/bin/env bash
# Starts (start) or stops (stop) the Wine session the tests share: the prefix, and one server
# that outlives each test's programs, so no test waits for a server to start or races one that
# is shutting down. Wine's own background processes get no standard output of CTest's to hold.
set -euo pipefail
case "$1" in
  start)
    mkdir -p "$WINEPREFIX"
    # Kept for two minutes after its last program, should the stop never come.
    wineserver -p120 </dev/null >/dev/null 2>&1
    wineboot --init </dev/null >"$WINEPREFIX/wineboot.log" 2>&1
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
