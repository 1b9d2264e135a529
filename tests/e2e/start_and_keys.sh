#!/usr/bin/env bash
# The window as it opens (place, size, title, empty boxes, focus in Edit1)
# and the keyboard in it: Tab and Shift+Tab through the tab order, the arrow
# keys on the buttons, Enter and Escape pressing nothing.
# Usage: start_and_keys.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=start_and_keys
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

empty_list_message="Nie wprowadzono zadnej liczby."
cancelled_message="'' is not a valid integer value."

step "start: the window's place, size and title; the focus in Edit1"
windows_watch_start
app_start
shot opened
expect_eq "title bar" "Form1" "$(xdotool getwindowname "$APP_WID")"
expect_eq "outer frame left top width height (client + frame extents)" "71 186 400 235" "$(frame_geometry "$APP_WID")"
frame=$(xwininfo -tree -id "$APP_WID" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
frame_info=$(xwininfo -id "$frame")
expect_eq "the window manager's frame window on screen" "71 186 400 235" \
  "$(sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' <<<"$frame_info" | tr '\n' ' ' | sed 's/ $//')"
# The program knows the frame before its window is mapped, so the frame
# never shows at another size, not even until a correction (the X server's
# reports of the frame window; the window manager makes it 1 x 1 at first).
windows_watch_stop
expect_eq "every place and size the frame window had" "(71,186) 400x235" \
  "$(sed -n "s/^.*window $frame, (\([-0-9]*,[-0-9]*\)), width \([0-9]*\), height \([0-9]*\),.*/(\1) \2x\3/p" "$_watch_log" |
    grep -v ' 1x1$' | sort -u | tr '\n' ' ' | sed 's/ $//')"
type_text 7
keys Return Escape
expect_box "typed at start lands in Edit1" Edit1 7
expect_box "Edit2 empty at start" Edit2 ""
expect_box "Edit3 empty at start" Edit3 ""
expect_quiet "Enter in an edit box and Escape in the window"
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
wait_focus "$APP_WID" "the main window after the dialog"
keys Tab Tab space # over "Koniec" to "Oblicz": fills the boxes with 4
keys Tab # round to Edit1; its whole text selected, so typing replaces it
type_text e
shot tab-forwards
expect_focused_box "Tab from Oblicz wraps to Edit1, its text selected" e

step "Shift+Tab backwards: Oblicz, Koniec, Wprowadz dane, Edit3"
keys shift+Tab space # "Oblicz" again: Edit1 back to 4
keys shift+Tab shift+Tab space # "Wprowadz dane"
wait_dialog
keys Escape
expect_error_box "Escape in the dialog" "$cancelled_message" escape-error
keys shift+Tab # from "Wprowadz dane", where the error box gave the focus back, to Edit3
type_text z
shot tab-backwards
expect_box "Edit1 after Tab, typing, Shift+Tab to Oblicz" Edit1 4
expect_box "Edit2 after Oblicz" Edit2 4
expect_box "Edit3, reached backwards and typed over" Edit3 z
keys Tab Tab space # from Edit3 to "Wprowadz dane", then "Koniec"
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
wait_focus "$APP_WID" "the main window after the dialog"
keys Right space # "Koniec"
app_wait_exit
expect_eq "Right from Wprowadz dane reaches Koniec, which ends with 0" 0 "$APP_RC"

finish
