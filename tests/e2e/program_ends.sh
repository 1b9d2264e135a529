#!/usr/bin/env bash
# Every end of the program gives the exit code 0: "Koniec", Alt+F4 and the
# close box of the main window (both through the window manager), and the
# system's announcement of the end (SIGTERM, SIGHUP); a dialog or an error
# box that another program destroys leaves the program usable.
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

# The display goes away under the program: one line on stderr, the code 1,
# no crash. xkill closes the program's connection to the X server.
step "the X connection is lost (xkill)"
export XDG_RUNTIME_DIR=$(session_dir)/runtime # Qt's own notice of a missing one is no message of ours
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
app_start
program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
xkill -id "$APP_WID" >/dev/null
app_wait_exit
expect_eq "lost connection: exit code" 1 "$APP_RC"
expect_eq "lost connection: lines on stderr" 1 "$(wc -l <"$program_log")"

# Another program destroys the input dialog, or an error box (xdotool
# windowclose): each ends as its close box would end it (the dialog answers
# "Cancel", so the error for the empty text follows), and the program goes
# on as before; Koniec still ends it with 0, and nothing is said on stderr.
step "the input dialog destroyed by another program"
app_start
program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
click_control Button1
wait_dialog
xdotool windowclose "$DLG_WID"
expect_error_box "the dialog destroyed from outside" "'' is not a valid integer value." dialog-destroyed
enter_number 4
click_control Button3
expect_box "after the dialog was destroyed: an entry and Oblicz" Edit1 4
click_control Button2
expect_end "Koniec after the dialog was destroyed"
expect_eq "the dialog destroyed from outside: stderr" "" "$(cat "$program_log")"

step "an error box destroyed by another program"
app_start
program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
click_control Button1
wait_dialog
type_text abc
keys Return
dialog_closed
box=$(wait_window min_max)
wait_focus "$box" "the error box"
xdotool windowclose "$box"
wait_gone "$box" "the error box destroyed from outside"
wait_focus "$APP_WID" "the main window after its error box was destroyed"
expect_quiet "after the error box was destroyed"
enter_number 7
click_control Button3
expect_box "after the error box was destroyed: an entry and Oblicz" Edit1 7
click_control Button2
expect_end "Koniec after the error box was destroyed"
expect_eq "the error box destroyed from outside: stderr" "" "$(cat "$program_log")"

# Another program destroys the main window: the program does not run on
# without it; it ends as a closed window does.
if [ -n "${E2E_DESTROY_WINDOW:-}" ]; then
  step "the main window destroyed by another program"
  app_start
  program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
  "$E2E_DESTROY_WINDOW" "$APP_WID"
  app_wait_exit
  expect_eq "window destroyed from outside: exit code" 0 "$APP_RC"
  expect_eq "window destroyed from outside: stderr" "" "$(cat "$program_log")"
else
  echo "skip the main window destroyed by another program: no destroy_window tool (libxcb)"
fi

finish
