#!/usr/bin/env bash
# On native Wayland every end of the program gives the exit code 0:
# "Koniec", the compositor's close of the main window, and the system's
# announcement of the end (SIGTERM, SIGHUP), also while the input dialog is
# open, where the dialog taken down answers nothing. A compositor that goes
# away ends it with 1.
# Usage: program_ends.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=program_ends
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"

koniec_with_numbers_entered

step "the compositor closes the main window"
app_start
close_window "$APP_WID"
expect_end "the compositor's close"

end_by_signals

# The compositor goes away under the program: it ends with 1 (as Qt ends
# a program whose display is gone), not with a crash.
step "the compositor goes away"
app_start
program_log=$(app_log)
session_end_compositor
app_wait_exit
expect_eq "the compositor gone: exit code" 1 "$APP_RC"
expect_true "the compositor gone: says so on stderr" grep -q 'Wayland' "$program_log"

finish
