#!/usr/bin/env bash
# Compares the start-up of min_max with the bare Qt window under a private
# Xvfb: time from exec to the main window mapped, and resident memory then.
# By default without a window manager, so that nothing but the two programs
# runs on the server; --wm puts openbox on it, as in the end-to-end tests.
# Usage: run.sh <bench_startup> <min_max> <bench_bare_window> [--wm] [bench_startup options]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <bench_startup> <min_max> <bench_bare_window> [--wm] [--runs N] [--warmup K]" >&2; exit 2; }
probe=$1 program=$2 bare=$3
shift 3
wm=--no-wm
if [ "${1:-}" = "--wm" ]; then
  wm=""
  shift
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/e2e/lib/session.sh"
session_start $wm
echo "X server $DISPLAY, 1024x768x24, $([ -n "$wm" ] && echo "no window manager" || echo "openbox"); $(nproc) CPUs"
"$probe" "$@" "$program" "$bare"
