#!/usr/bin/env bash
# Pictures of min_max.exe under Wine for a person to hold against the stored
# layout: the main window as it opens, the input dialog, and an error box,
# each cut out of the 1024x768 screen, plus the whole screen with the box.
# Usage: screenshots.sh <build dir> <min_max.exe> <probe.exe> <out folder>
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 <build dir> <min_max.exe> <probe.exe> <out folder>" >&2; exit 2; }
E2E_BUILD=$1 E2E_PROGRAM=$(realpath "$2") E2E_PROBE=$(realpath "$3") out=$(realpath -m "$4")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
mkdir -p "$out"
E2E_ARTIFACTS=$(session_dir)/artifacts E2E_NAME=screenshots
source "$here/../../e2e/lib/x11_person.sh"
source "$here/lib/windows_person.sh"

# The window with this handle as it is on the screen now.
picture() { # hwnd name
  local rect
  read -r -a rect <<<"$(probe info "$1" | fact window)"
  import -window root -crop "${rect[2]}x${rect[3]}+${rect[0]}+${rect[1]}" +repage "$out/$2.png"
  echo "$out/$2.png"
}

app_start
sleep 1 # the first paint settles; nothing is measured here
picture "$APP_HWND" min_max-window
click_control Button1
wait_dialog
sleep 0.5
picture "$(probe wait --exe "$APP_EXE" --title "Wprowadz liczbe")" input-dialog
type_text 12a
keys Return
dialog_closed
box=$(probe wait --exe "$APP_EXE" --class '#32770' --title "$APP_TITLE")
sleep 0.5
picture "$box" error-box
import -window root "$out/screen-with-error-box.png"
echo "$out/screen-with-error-box.png"
app_kill
