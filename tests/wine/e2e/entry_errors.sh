#!/usr/bin/env bash
# Every way of leaving the input dialog of min_max.exe under Wine without a
# number (OK on the untouched box, Cancel, Escape, its close box, Alt+F4),
# invalid texts and the box's 255-character limit: each shows its exact
# error in the system's message box and adds nothing, so 5, the failures,
# 7 still give minimum 5, maximum 7 and average 6.
# Usage: entry_errors.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_BUILD=$1 E2E_PROGRAM=$2 E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=entry_errors
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
source "$here/../../e2e/lib/person.sh"
source "$here/lib/windows_person.sh"

not_an_integer() { printf "'%s' is not a valid integer value." "$1"; }

app_start
enter_number 5

step "the dialog: caption, prompt, buttons, the focus in its edit box"
click_control Button1
wait_dialog
shot dialog
dialog=$(probe wait --exe "$APP_EXE" --title "Wprowadz liczbe" --timeout 5000)
facts=$(probe box "$dialog")
expect_eq "the dialog's prompt" "Podaj liczbe n" "$(fact text <<<"$facts")"
expect_eq "the dialog's buttons" "OK,Cancel" "$(fact buttons <<<"$facts")"
expect_eq "the focus in the dialog's edit box" Edit "$(probe focus "$dialog" | fact focus_class)"
expect_eq "the main window takes no input while the dialog is open" 0 "$(probe info "$APP_HWND" | fact enabled)"
read -r -a rect <<<"$(probe info "$dialog" | fact window)"
expect_eq "the dialog centred on the 1024x768 screen (within a pixel)" "0 0" \
  "$(((2 * rect[0] + rect[2] - 1024) / 2 / 2)) $(((2 * rect[1] + rect[3] - 768) / 2 / 2))"
keys Return # OK on the untouched, empty box
dialog_closed
expect_error_box "OK on the untouched dialog" "$(not_an_integer "")" untouched-ok

step "Cancel (Tab, Tab from the edit box), Escape, the close box, Alt+F4; 8 typed each time"
for way in "Tab Tab space" Escape close-box alt+F4; do
  click_control Button1
  wait_dialog
  type_text 8
  if [ "$way" = close-box ]; then
    click_close_box_of "Wprowadz liczbe"
  else
    read -r -a stroke <<<"$way"
    keys "${stroke[@]}"
  fi
  dialog_closed
  expect_error_box "the dialog left by $way" "$(not_an_integer "")" "${way// /-}"
done

step "invalid texts, and the box's limit of 255 characters"
long=$(printf '1%.0s' {1..300})
# What is typed, and what the error box says it got.
typed=(12a "12 " " - 4" 2147483648 "$long")
got=(12a "12 " " - 4" 2147483648 "${long:0:255}")
for i in "${!typed[@]}"; do
  click_control Button1
  wait_dialog
  E2E_KEY_DELAY=4 type_text "${typed[$i]}"
  shot "typed-$i"
  keys Return
  dialog_closed
  expect_error_box "${#typed[$i]} characters typed: $(printf '%.20q' "${typed[$i]}")" "$(not_an_integer "${got[$i]}")" "invalid-$i"
done

step "the failures added nothing: 5, (failures), 7"
enter_number 7
click_control Button3
shot computed
expect_boxes "after 5, the failures, 7" 5 7 6
app_kill

finish
