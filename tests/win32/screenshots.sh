#!/usr/bin/env bash
# Screenshots of min_max.exe under Wine: the window as it starts, the input
# dialog, and the error box that an empty entry gives. On a private X server
# with a window manager, in a private copy of the build's Wine prefix.
#
#   screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 2 ] || { echo "usage: screenshots.sh BUILD_DIR OUTPUT_DIR" >&2; exit 2; }
build_dir=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
exe=$build_dir/window/min_max.exe
[ -f "$exe" ] || { echo "no $exe: build the program first" >&2; exit 1; }

# This script runs itself inside the X server that run_in_wine_session.sh makes.
if [ -z "${MIN_MAX_SCREENSHOTS_INSIDE:-}" ]; then
  export MIN_MAX_SCREENSHOTS_INSIDE=1
  exec "$here/run_in_wine_session.sh" "$build_dir" --command "$here/screenshots.sh" "$build_dir" "$out"
fi

"$WINE64" "$exe" &
program=$!
wait_for() { # window name
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}
shot() { sleep 0.5; import -window root "$out/$1"; }
wait_for Form1
shot win32_window.png
# Tab order: the three boxes, then "Wprowadz dane".
xdotool key Tab Tab Tab Return
wait_for "Wprowadz liczbe"
shot win32_input_dialog.png
xdotool key Escape
wait_for Min_max
shot win32_error_box.png
xdotool key Return
sleep 0.5
# The focus is back on "Wprowadz dane"; next in tab order comes "Koniec".
xdotool key Tab Return
status=0
wait "$program" || status=$?
echo "min_max.exe ended with exit code $status; screenshots in $out"
exit $status
