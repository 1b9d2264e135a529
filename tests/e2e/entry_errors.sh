#!/usr/bin/env bash
# Every way of leaving the input dialog without a number (Cancel, Escape, its
# close box, Alt+F4, OK on the untouched box), invalid texts and the box's
# 255-character limit: each shows its exact error and adds nothing, so
# 5, the failures, 7 still give minimum 5 and maximum 7.
# Usage: entry_errors.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=entry_errors
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

not_an_integer() { printf "'%s' is not a valid integer value." "$1"; }

# Opens the dialog, types 8 (which must not count), closes it the given way.
leave_dialog_with() { # keys...|close-box
  click_control Button1
  wait_dialog
  type_text 8
  if [ "$1" = close-box ]; then
    click_close_box "$DLG_WID"
  else
    keys "$@"
  fi
  dialog_closed
}

app_start
enter_number 5

step "the dialog: fixed size, a close box only"
click_control Button1
wait_dialog
shot dialog
hints=$(xprop -id "$DLG_WID" WM_NORMAL_HINTS)
min_size=$(sed -n 's/^.*minimum size: *//p' <<<"$hints")
max_size=$(sed -n 's/^.*maximum size: *//p' <<<"$hints")
expect_true "the dialog has a minimum size" test -n "$min_size"
expect_eq "the dialog's maximum size equals its minimum size" "$min_size" "$max_size"
expect_close_box_only "$DLG_WID" "the dialog"
keys Return # OK on the untouched, empty box
dialog_closed
expect_close_box_only "$(wait_window min_max)" "the error box"
expect_error_box "OK on the untouched dialog" "$(not_an_integer "")" untouched-ok

step "Cancel (Tab, Tab from the edit box), Escape, the close box, Alt+F4"
leave_dialog_with Tab Tab space
expect_error_box "Cancel" "$(not_an_integer "")" cancel
leave_dialog_with Escape
expect_error_box "Escape" "$(not_an_integer "")" escape
leave_dialog_with close-box
expect_error_box "the dialog's close box" "$(not_an_integer "")" close-box
leave_dialog_with alt+F4
expect_error_box "Alt+F4 on the dialog" "$(not_an_integer "")" alt-f4

step "invalid texts"
for text in 12a "12 " " - 4" 2147483648; do
  click_control Button1
  wait_dialog
  type_text "$text"
  keys Return
  dialog_closed
  expect_error_box "the text $(printf '%q' "$text")" "$(not_an_integer "$text")" invalid
done

step "the dialog's edit box takes at most 255 characters"
typed=$(printf '1%.0s' {1..300})
click_control Button1
wait_dialog
E2E_KEY_DELAY=4 type_text "$typed"
shot long-text-typed
keys Return
dialog_closed
expect_error_box "300 characters typed" "$(not_an_integer "${typed:0:255}")" long-text

step "the failures added nothing: 5, (failures), 7"
enter_number 7
click_control Button3
shot computed
expect_box "minimum" Edit1 5
expect_box "maximum" Edit2 7
expect_box "average" Edit3 6
app_kill

finish
