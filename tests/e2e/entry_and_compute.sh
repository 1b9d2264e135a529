#!/usr/bin/env bash
# Entries through the input dialog and "Oblicz": minimum, maximum and average
# in the three boxes; later entries after a compute; text typed into the
# boxes overwritten; "Oblicz" on the empty list.
# Usage: entry_and_compute.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=entry_and_compute
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

step "entries 3, 1, 2, then Oblicz"
app_start
enter_number 3
enter_number 1
enter_number 2
shot entered
expect_box "Edit1 still empty after entries alone" Edit1 ""
click_control Button3
shot computed
expect_box "minimum of 3, 1, 2" Edit1 1
expect_box "maximum of 3, 1, 2" Edit2 3
expect_box "average of 3, 1, 2" Edit3 2

step "typing into the boxes, a later entry -7, Oblicz again"
click_control Edit1
keys ctrl+a
type_text 100
click_control Edit2
keys ctrl+a
type_text abc
enter_number -7
click_control Button3
shot recomputed
expect_box "typed text replaced: minimum of 1, 2, 3, -7" Edit1 -7
expect_box "typed text replaced: maximum of 1, 2, 3, -7" Edit2 3
expect_box "average of 1, 2, 3, -7 (decimal comma)" Edit3 "-0,25"
app_kill

step "one entry 15, Oblicz"
app_start
enter_number 15
click_control Button3
expect_box "minimum of 15" Edit1 15
expect_box "maximum of 15" Edit2 15
expect_box "average of 15" Edit3 15
app_kill

# Keys typed at once, before the dialog has even appeared, are the dialog's,
# in the order they were typed.
step "typed without a pause: Enter on Wprowadz dane, 10, Enter; then 20 right after a click"
app_start
keys Tab Tab Tab # to "Wprowadz dane"
xdotool key --delay 0 Return 1 0 Return
_no_dialog() { no_window_named "Wprowadz liczbe"; }
poll _no_dialog || die "the dialog stayed open: the keys typed at once did not reach it"
expect_quiet "after 10 typed at once"
read -r -a xy <<<"${CONTROL_AT[Button1]}"
xdotool mousemove --window "$APP_WID" "${xy[0]}" "${xy[1]}" click 1 type --delay 0 20
xdotool key --delay 0 Return
poll _no_dialog || die "the dialog stayed open: the keys typed right after the click did not reach it"
expect_quiet "after 20 typed right after the click"
click_control Button3
expect_box "minimum of 10, 20" Edit1 10
expect_box "maximum of 10, 20" Edit2 20
app_kill

step "Oblicz on the empty list"
app_start
type_text kept
click_control Button3
expect_error_box "Oblicz on the empty list" "Nie wprowadzono zadnej liczby." empty-list
expect_box "Edit1 keeps what it held" Edit1 kept
expect_box "Edit2 keeps what it held" Edit2 ""
expect_box "Edit3 keeps what it held" Edit3 ""
expect_quiet "after the empty-list error"
app_kill

finish
