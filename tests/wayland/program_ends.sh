#!/usr/bin/env bash
# On native Wayland every end of the program gives the exit code 0:
# "Koniec", the compositor's close of the main window, and the system's
# announcement of the end (SIGTERM, SIGHUP), also while the input dialog is
# open, where the dialog taken down answers nothing. A compositor that goes
# away ends it with 1.
# Usage: program_ends.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=program_ends
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

expect_end() { # what
  app_wait_exit
  expect_eq "$1: exit code" 0 "$APP_RC"
}

step "Koniec, with numbers entered and text in the boxes"
app_start
type_text 12
keys Tab Tab Tab # "Wprowadz dane"
enter_number 4
keys Tab space # "Koniec"
expect_end "Koniec"

step "the compositor closes the main window"
app_start
close_window "$APP_ID"
expect_end "the compositor's close"

step "SIGTERM"
app_start
kill -TERM "$APP_PID"
expect_end "SIGTERM"

step "SIGHUP"
app_start
kill -HUP "$APP_PID"
expect_end "SIGHUP"

# No entry is converted and no error box is made on the way out, however
# briefly.
for signal in TERM HUP; do
  step "SIG$signal while the input dialog is open"
  app_start
  program_pid=$APP_PID
  program_log=$(app_log)
  keys Tab Tab Tab space # "Wprowadz dane"
  wait_dialog
  type_text 8
  windows_watch_start
  kill -"$signal" "$APP_PID"
  expect_end "SIG$signal during the dialog"
  made=$(windows_made "$program_pid")
  expect_eq "SIG$signal during the dialog: windows made after the signal" "" "$made"
  expect_eq "SIG$signal during the dialog: no error text on stderr" "" "$(grep -F 'valid integer' "$program_log" || true)"
  windows_watch_stop
done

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
