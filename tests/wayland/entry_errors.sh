#!/usr/bin/env bash
# On native Wayland: every way of leaving the input dialog without a number
# (Cancel, Escape, the compositor's close, OK on the untouched box), invalid
# texts and the box's 255-character limit: each shows its exact error box,
# dismissed with OK, and adds nothing, so 5, the failures, 7 still give
# minimum 5 and maximum 7.
# Usage: entry_errors.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=entry_errors
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

not_an_integer() { printf "'%s' is not a valid integer value." "$1"; }

# With the focus on "Wprowadz dane": opens the dialog, types 8 (which must
# not count), leaves it the given way.
leave_dialog_with() { # keys...|close
  keys space
  wait_dialog
  type_text 8
  if [ "$1" = close ]; then
    close_window "$DLG_ID"
  else
    keys "$@"
  fi
  dialog_closed
}

app_start
keys Tab Tab Tab # "Wprowadz dane"
enter_number 5

step "the dialog: a window of its own over the main window"
keys space
wait_dialog
shot dialog
dialog=$(view_named "Wprowadz liczbe")
# sway tiles every window but those that ask for a fixed size or name a
# parent window (this session floats only the main window itself).
expect_eq "the dialog floats by itself" true "$(jq -r .floating <<<"$dialog")"
keys Return # OK on the untouched, empty box
dialog_closed
wait_window min_max >/dev/null
expect_eq "the error box floats by itself" true "$(view_named min_max | jq -r .floating)"
expect_error_box "OK on the untouched dialog" "$(not_an_integer "")" untouched-ok

step "Cancel (Tab, Tab from the edit box), Escape, the compositor's close"
leave_dialog_with Tab Tab space
expect_error_box "Cancel" "$(not_an_integer "")" cancel
leave_dialog_with Escape
expect_error_box "Escape" "$(not_an_integer "")" escape
leave_dialog_with close
expect_error_box "the compositor's close" "$(not_an_integer "")" close

step "invalid texts"
for text in 12a "12 " " - 4" 2147483648; do
  keys space
  wait_dialog
  type_text "$text"
  keys Return
  dialog_closed
  expect_error_box "the text $(printf '%q' "$text")" "$(not_an_integer "$text")" invalid
done

step "the dialog's edit box takes at most 255 characters"
typed=$(printf '1%.0s' {1..300})
keys space
wait_dialog
E2E_KEY_DELAY=4 type_text "$typed"
shot long-text-typed
keys Return
dialog_closed
expect_error_box "300 characters typed" "$(not_an_integer "${typed:0:255}")" long-text

step "the failures added nothing: 5, (failures), 7"
enter_number 7
keys Tab Tab space # "Oblicz"
shot computed
expect_boxes_after_oblicz "5, (failures), 7" 5 7 6
app_kill

finish
