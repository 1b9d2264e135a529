#!/usr/bin/env bash
# Runs a cross-built window test in a Wine test session of its own
# (tests/wine/lib/session.sh: a private X server with a window manager and
# a private copy of the build's prefix), and exits with the test's code.
#
#   run_in_wine_session.sh BUILD_DIR program.exe [args...]
#   run_in_wine_session.sh BUILD_DIR --command command [args...]
#       runs a command of the build machine in the session instead, with
#       DISPLAY, WINEPREFIX and WINE64 (the loader) set
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 2 ] || { echo "usage: run_in_wine_session.sh BUILD_DIR program.exe [args...]" >&2; exit 2; }
build_dir=$1
shift

source "$here/../wine/lib/session.sh"
wine_session_start "$build_dir"

status=0
if [ "$1" = "--command" ]; then
  shift
  "$@" || status=$?
else
  wine_run "$@" || status=$?
fi
exit "$status"
