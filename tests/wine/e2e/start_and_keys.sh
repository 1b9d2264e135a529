#!/usr/bin/env bash
# min_max.exe under Wine as it opens (place, size, title, task-bar text,
# empty boxes, focus in Edit1) and the keyboard in it: Tab and Shift+Tab
# through the tab order, the arrow keys on the buttons, Enter and Escape
# pressing nothing.
# Usage: start_and_keys.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_BUILD=$1 E2E_PROGRAM=$2 E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=start_and_keys
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
source "$here/../../e2e/lib/person.sh"
source "$here/lib/windows_person.sh"

step "start: the window's place, size, title and task-bar text; empty boxes; the focus in Edit1"
app_start
shot opened
info=$(probe info "$APP_HWND")
expect_eq "title bar" "Form1" "$(fact text <<<"$info")"
expect_eq "outer rectangle (GetWindowRect) left top width height" "71 186 400 235" "$(fact window <<<"$info")"
expect_eq "the X window on the screen" "71 186 400 235" "$(frame_geometry "$APP_WID")"
expect_eq "task-bar text (the owner's)" "$APP_TITLE" "$(fact taskbar_text <<<"$info")"
expect_eq "normal window state: neither minimized nor maximized" "0 0" \
  "$(fact minimized <<<"$info") $(fact maximized <<<"$info")"
focus=$(probe focus "$APP_HWND")
expect_eq "the focus in an edit box" Edit "$(fact focus_class <<<"$focus")"
edit_at() { # left top: the handle of the edit box there
  probe children "$APP_HWND" | awk -v l="$1" -v t="$2" '$2 == "Edit" && $4 == l && $5 == t { print $1 }'
}
expect_eq "the focus in Edit1 (the box at 88, 48)" "$(edit_at 88 48)" "$(fact focus <<<"$focus")"
for box in "Edit1 88 48" "Edit2 88 96" "Edit3 88 144"; do
  read -r name left top <<<"$box"
  expect_eq "$name empty at start (WM_GETTEXT)" "" "$(probe children "$APP_HWND" |
    awk -v l="$left" -v t="$top" '$2 == "Edit" && $4 == l && $5 == t { $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = $9 = ""; print substr($0, 10) }')"
done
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
expect_error_box "Escape in the dialog" "'' is not a valid integer value." escape-error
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
expect_error_box "Down, Right to Oblicz" "Nie wprowadzono zadnej liczby." arrows-error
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
