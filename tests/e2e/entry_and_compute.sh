#!/usr/bin/env bash
# Entries through the input dialog and "Oblicz": minimum, maximum and average
# in the three boxes; later entries after a compute; text typed into the
# boxes overwritten; keys typed at once after "Wprowadz dane" (by Enter, and
# right after a click); "Oblicz" on the empty list.
# Usage: entry_and_compute.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_and_compute
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

entries_and_oblicz
one_entry_and_oblicz

# Keys typed at once, before the dialog has even appeared, are the dialog's,
# in the order they were typed.
step "typed without a pause: Enter on Wprowadz dane, 10, Enter; then 20 right after a click"
app_start
keys Tab Tab Tab # to "Wprowadz dane"
keys_at_once Return 1 0 Return
_no_dialog() { no_window_named "Wprowadz liczbe"; }
poll _no_dialog || die "the dialog stayed open: the keys typed at once did not reach it"
expect_quiet "after 10 typed at once"
read -r -a xy <<<"${CONTROL_AT[Button1]}"
xdotool mousemove --window "$APP_WID" "${xy[0]}" "${xy[1]}" click 1 type --delay 0 20
keys_at_once Return
poll _no_dialog || die "the dialog stayed open: the keys typed right after the click did not reach it"
expect_quiet "after 20 typed right after the click"
press Button3
expect_box "minimum of 10, 20" Edit1 10
expect_box "maximum of 10, 20" Edit2 20
app_kill

oblicz_on_the_empty_list

finish
