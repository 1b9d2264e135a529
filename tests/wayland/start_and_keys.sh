#!/usr/bin/env bash
# On native Wayland: the window as it opens (title, app_id, size, empty boxes,
# focus in Edit1, a clean start) and the keyboard in it: Tab and Shift+Tab
# through the tab order, the arrow keys on the buttons, Enter and Escape
# pressing nothing. The compositor, not the program, places a Wayland window,
# so the place is not the designed one; what is checked is that the window
# lies wholly on the screen at the size it asks for.
# Usage: start_and_keys.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=start_and_keys
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

empty_list_message="Nie wprowadzono zadnej liczby."
cancelled_message="'' is not a valid integer value."

step "start: title, app_id, a native window, its size, the focus in Edit1"
windows_watch_start
app_start
shot opened
view=$(view_named Form1)
expect_eq "title" "Form1" "$(jq -r .name <<<"$view")"
expect_eq "app_id (the desktop entry's name)" "min_max" "$(jq -r .app_id <<<"$view")"
expect_eq "a native Wayland window (xdg-shell, not XWayland)" "xdg_shell" "$(jq -r .shell <<<"$view")"
# sway draws its title bar and border outside the client's surface and tells
# the client nothing of them, so the client area has the designed outer size.
expect_eq "client area width height" "400 235" "$(jq -r '"\(.geometry.width) \(.geometry.height)"' <<<"$view")"
expect_eq "not full screen" 0 "$(jq -r .fullscreen <<<"$view")"
output=$(wl_run swaymsg -t get_outputs -r | jq -c '.[0].rect')
on_screen() {
  jq -e --argjson o "$output" '.rect.x >= $o.x and .rect.y >= $o.y and .rect.x + .rect.width <= $o.x + $o.width
    and .rect.y + .rect.height <= $o.y + $o.height' <<<"$view" >/dev/null
}
expect_true "the whole window on the screen, frame included" on_screen
type_text 7
keys Return Escape
expect_focused_box "typed at start lands in Edit1" 7
keys Tab
expect_focused_box "Edit2 empty at start" ""
keys Tab
expect_focused_box "Edit3 empty at start" ""
expect_quiet "Enter in an edit box and Escape in the window"
made=$(windows_made)
expect_eq "windows the program made: the main window only" "Form1" "$made"
windows_watch_stop
expect_eq "nothing on stderr at start" "" "$(cat "$(app_log)")"
app_kill

step "Tab forwards: Edit1, Edit2, Edit3, Wprowadz dane, Koniec, Oblicz, Edit1"
app_start
type_text a
keys Tab
type_text b
keys Tab
type_text c
keys Tab space # on "Wprowadz dane"
wait_dialog
type_text 4
keys Return
dialog_closed
wait_focus "$APP_ID" "the main window after the dialog"
keys Tab Tab space # over "Koniec" to "Oblicz": fills the boxes with 4
keys Tab # round to Edit1; its whole text selected, so typing replaces it
type_text e
shot tab-forwards
expect_focused_box "Tab from Oblicz wraps to Edit1, its text selected" e

step "Shift+Tab backwards: Oblicz, Koniec, Wprowadz dane, Edit3, Edit2, Edit1"
keys shift+Tab space # "Oblicz" again: Edit1 back to 4
keys shift+Tab shift+Tab space # "Wprowadz dane"
wait_dialog
keys Escape
expect_error_box "Escape in the dialog" "$cancelled_message" escape-error
keys shift+Tab # from "Wprowadz dane", where the error box gave the focus back, to Edit3
type_text z
shot tab-backwards
expect_focused_box "Edit3, reached backwards and typed over" z
keys shift+Tab
expect_focused_box "Edit2 after Oblicz, reached backwards" 4
keys shift+Tab
expect_focused_box "Edit1 after Tab, typing, Shift+Tab to Oblicz" 4
keys Tab Tab Tab Tab space # from Edit1 to "Wprowadz dane", then "Koniec"
app_wait_exit
expect_eq "Tab from Wprowadz dane reaches Koniec, which ends with 0" 0 "$APP_RC"

step "arrow keys on the buttons: Right and Down forwards, Left and Up backwards"
app_start
keys Tab Tab Tab # "Wprowadz dane"
keys Down Right space # "Koniec", then "Oblicz" on the empty list
expect_error_box "Down, Right to Oblicz" "$empty_list_message" arrows-error
keys Left Up space # back over "Koniec" to "Wprowadz dane"
wait_dialog
type_text 9
keys Return
dialog_closed
wait_focus "$APP_ID" "the main window after the dialog"
keys Right space # "Koniec"
app_wait_exit
expect_eq "Right from Wprowadz dane reaches Koniec, which ends with 0" 0 "$APP_RC"

finish
