#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest: its output passes through files, because the
# first Wine program of a session also starts Wine's own background processes, which would keep
# CTest's output pipes open (and the test running) long after the program itself has ended.
set -uo pipefail
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err" </dev/null
status=$?
tr -d '\r' <"$out"
cat "$err" >&2
exit "$status"
