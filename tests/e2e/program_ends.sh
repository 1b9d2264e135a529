#!/usr/bin/env bash
# Every end of the program gives the exit code 0: "Koniec", Alt+F4 and the
# close box of the main window (both through the window manager), and the
# system's announcement of the end (SIGTERM, SIGHUP); a dialog or an error
# box that another program destroys leaves the program usable.
# Usage: program_ends.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=program_ends
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

koniec_with_numbers_entered

step "Alt+F4 on the main window"
app_start
keys alt+F4
expect_end "Alt+F4"

step "the main window's close box"
app_start
click_close_box "$APP_WID"
expect_end "close box"

end_by_signals

# The display goes away under the program: one line on stderr, the code 1,
# no crash. xkill closes the program's connection to the X server.
step "the X connection is lost (xkill)"
export XDG_RUNTIME_DIR=$(session_dir)/runtime # Qt's own notice of a missing one is no message of ours
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
app_start
program_log=$(app_log)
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
program_log=$(app_log)
press Button1
wait_dialog
xdotool windowclose "$DLG_WID"
expect_error_box "the dialog destroyed from outside" "$(not_an_integer "")" dialog-destroyed
enter_number 4
press Button3
expect_box "after the dialog was destroyed: an entry and Oblicz" Edit1 4
press Button2
expect_end "Koniec after the dialog was destroyed"
expect_eq "the dialog destroyed from outside: stderr" "" "$(cat "$program_log")"

step "an error box destroyed by another program"
app_start
program_log=$(app_log)
press Button1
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
press Button3
expect_box "after the error box was destroyed: an entry and Oblicz" Edit1 7
press Button2
expect_end "Koniec after the error box was destroyed"
expect_eq "the error box destroyed from outside: stderr" "" "$(cat "$program_log")"

# Another program destroys the main window: the program does not run on
# without it; it ends as a closed window does.
if [ -n "${E2E_DESTROY_WINDOW:-}" ]; then
  step "the main window destroyed by another program"
  app_start
  program_log=$(app_log)
  "$E2E_DESTROY_WINDOW" "$APP_WID"
  app_wait_exit
  expect_eq "window destroyed from outside: exit code" 0 "$APP_RC"
  expect_eq "window destroyed from outside: stderr" "" "$(cat "$program_log")"
else
  echo "skip the main window destroyed by another program: no destroy_window tool (libxcb)"
fi

finish
