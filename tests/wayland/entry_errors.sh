#!/usr/bin/env bash
# On native Wayland: every way of leaving the input dialog without a number
# (Cancel, Escape, the compositor's close, OK on the untouched box), invalid
# texts and the box's 255-character limit: each shows its exact error box,
# dismissed with OK, and adds nothing, so 5, the failures, 7 still give
# minimum 5 and maximum 7; no box leaves a window of the program urgent.
# Usage: entry_errors.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_errors
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"

# sway tiles every window but those that ask for a fixed size or name a
# parent window (this session floats only the main window itself).
dialog_facts() {
  expect_eq "the dialog floats by itself" true "$(view_named "Wprowadz liczbe" | jq -r .floating)"
}
error_box_facts() {
  wait_window min_max >/dev/null
  expect_eq "the error box floats by itself" true "$(view_named min_max | jq -r .floating)"
}

# sway marks a window urgent when it asks to be activated while another
# has the keyboard: an error box that follows the dialog must not leave a
# request of the main window's on its way, to come once the box has the
# keyboard. Every error box of the session counts, from sway's own record
# of its windows, which holds every mark however briefly it stood.
windows_watch_start
entry_errors_begin dialog_facts error_box_facts
dialog_left_without_a_number "Tab Tab space" Escape close
invalid_texts
expect_eq "no window marked urgent by the error boxes" "" "$(windows_marked_urgent | paste -sd, -)"
entry_errors_end

finish
