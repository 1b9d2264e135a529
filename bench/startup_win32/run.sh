#!/usr/bin/env bash
# Compares the start-up of min_max.exe with the bare Win32 window under
# Wine, on a private Xvfb without a window manager (nothing but the two
# programs on the server) and in a private Wine prefix whose server stays
# up for the whole run.
# Usage: run.sh <build dir> <bench_startup_win32.exe> <min_max.exe> <bare.exe> [--runs N] [--warmup K]
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 <build dir> <bench_startup_win32.exe> <min_max.exe> <bare.exe> [options]" >&2; exit 2; }
build=$1 probe=$2 program=$3 bare=$4
shift 4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/wine/lib/session.sh"
wine_session_start --no-wm "$build"
echo "X server $DISPLAY, 1024x768x24, no window manager; Wine $("$WINE64" --version); $(nproc) CPUs"
"$WINE64" "$probe" "$@" "$program" "$bare"
