#!/usr/bin/env bash
# Every end of the program gives the exit code 0: "Koniec", Alt+F4 and the
# close box of the main window (both through the window manager), and the
# system's announcement of the end (SIGTERM, SIGHUP).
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
enter_number 4
click_control Button2
expect_end "Koniec"

step "Alt+F4 on the main window"
app_start
keys alt+F4
expect_end "Alt+F4"

step "the main window's close box"
app_start
click_close_box "$APP_WID"
expect_end "close box"

step "SIGTERM"
app_start
kill -TERM "$APP_PID"
expect_end "SIGTERM"

step "SIGHUP"
app_start
kill -HUP "$APP_PID"
expect_end "SIGHUP"

# The dialog taken down by the end answers nothing: no entry is converted
# and no error box is made on the way out, however briefly.
for signal in TERM HUP; do
  step "SIG$signal while the input dialog is open"
  app_start
  program_wid=$APP_WID
  program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
  click_control Button1
  wait_dialog
  windows_watch_start
  kill -"$signal" "$APP_PID"
  expect_end "SIG$signal during the dialog"
  expect_eq "SIG$signal during the dialog: windows made after the signal" "" "$(windows_made_by "$program_wid")"
  expect_eq "SIG$signal during the dialog: no error box left" "" "$(_visible_window_named min_max)"
  expect_eq "SIG$signal during the dialog: no error text on stderr" "" "$(grep -F 'valid integer' "$program_log" || true)"
done

finish
