#!/usr/bin/env bash
# Runs a cross-built window test under Wine on a private X server with a
# window manager, in a private copy of the build's Wine prefix, and exits
# with the test's exit code.
#
#   run_under_xvfb.sh BUILD_DIR program.exe [args...]
#   run_under_xvfb.sh BUILD_DIR --command command [args...]
#       runs a command of the build machine there instead, with DISPLAY,
#       WINEPREFIX and WINE64 (the loader) set
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/tools/wine/wine.sh"

[ $# -ge 2 ] || { echo "usage: run_under_xvfb.sh BUILD_DIR program.exe [args...]" >&2; exit 2; }
build_dir=$(readlink -f "$1")
shift

wine_find
wine_template_ensure "$build_dir/wine/template"
work=$(mktemp -d "${TMPDIR:-/tmp}/min_max-win32-test.XXXXXX")
prefix=$work/prefix
xvfb_pid="" wm_pid=""
cleanup() {
  wine_server_stop "$prefix"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wine_prefix_copy "$build_dir/wine/template" "$prefix"

# The server picks a free display number and says which.
exec 8>"$work/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
fi

# Windows places glyphs by their hinted widths; FreeType's older TrueType
# interpreter (version 35) gives those same widths, the newer default does
# not, and text would come out wider than the stored layout was made for.
if [[ ${FREETYPE_PROPERTIES:-} != *interpreter-version* ]]; then
  export FREETYPE_PROPERTIES="${FREETYPE_PROPERTIES:+$FREETYPE_PROPERTIES }truetype:interpreter-version=35"
fi

status=0
if [ "$1" = "--command" ]; then
  shift
  wine_server_warm "$prefix" 30
  WINEPREFIX=$prefix "$@" || status=$?
else
  "$repo/tools/wine/run-exe" --prefix "$prefix" "$@" || status=$?
fi
exit $status
