#!/usr/bin/env bash
# Compares the start-up of min_max.exe with the bare Win32 window under
# Wine, on a private Xvfb and in a private Wine prefix whose server stays up
# for the whole run. By default without a window manager (nothing but the
# two programs on the server); --wm puts openbox on it, as the Wine
# end-to-end tests run it.
# Usage: run.sh <build dir> <bench_startup_win32.exe> <min_max.exe> <bare.exe> [--wm] [--runs N] [--warmup K]
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 <build dir> <bench_startup_win32.exe> <min_max.exe> <bare.exe> [--wm] [options]" >&2; exit 2; }
build=$1 probe=$2 program=$3 bare=$4
shift 4
wm=--no-wm
if [ "${1:-}" = "--wm" ]; then
  wm=""
  shift
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/wine/lib/session.sh"
wine_session_start $wm "$build"
echo "X server $DISPLAY, 1024x768x24, $([ -n "$wm" ] && echo "no window manager" || echo "openbox"); Wine $("$WINE64" --version); $(nproc) CPUs"
"$WINE64" "$probe" "$@" "$program" "$bare"
