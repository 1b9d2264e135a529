#!/usr/bin/env bash
# Every end of min_max.exe under Wine gives the exit code 0 and shows no
# box on the way: "Koniec"; Alt+F4, the close box, WM_CLOSE and the system
# menu's Close; log-off as Windows announces it (WM_QUERYENDSESSION, then
# WM_ENDSESSION, sent by the probe) and as Wine's own `wineboot
# --end-session` does, also while the input dialog or an error box is open.
# Usage: program_ends.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_NAME=program_ends
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"

# What the program shows on its way out, as Windows has it: its boxes.
end_watch_start() { box_watch_start; }
expect_end() { # what
  app_wait_exit
  expect_eq "$1: exit code" 0 "$APP_RC"
  expect_eq "$1: no box showed on the way" "" "$(boxes_seen)"
}

# Opens what the end meets: nothing, the input dialog, or an error box.
open_before_end() { # nothing|dialog|error-box
  case $1 in
    dialog)
      press Button1
      wait_dialog
      type_text 12a ;;
    error-box)
      press Button3
      probe wait --exe "$APP_EXE" --class '#32770' --title "$APP_TITLE" --timeout $((E2E_WAIT * 1000)) >/dev/null ||
        die "\"Oblicz\" on the empty list showed no error box" ;;
  esac
}

koniec_with_numbers_entered

step "the main window closed: Alt+F4, its close box, WM_CLOSE, the system menu's Close"
for way in alt+F4 close-box WM_CLOSE SC_CLOSE; do
  app_start
  enter_number 3
  end_watch_start
  case $way in
    alt+F4) keys alt+F4 ;;
    close-box) click_close_box_of Form1 ;;
    WM_CLOSE) probe close "$APP_HWND" ;;
    SC_CLOSE) probe sysclose "$APP_HWND" ;;
  esac
  expect_end "$way"
done

step "log-off: WM_QUERYENDSESSION is answered yes, WM_ENDSESSION ends the program"
for open in nothing dialog error-box; do
  app_start
  open_before_end "$open"
  shot "logoff-$open"
  end_watch_start
  answers=$(probe endsession --exe "$APP_EXE") || true
  printf '%s\n' "$answers" >"$E2E_ARTIFACTS/$E2E_NAME-logoff-$open.txt"
  expect_eq "log-off with $open open: every window agrees" "" "$(grep '^query' <<<"$answers" | grep -v 'answer=1$' || true)"
  # A program may be ended once its windows' WM_ENDSESSION return: its
  # teardown runs inside one of them, which never returns. (The input
  # dialog or the error box, first in z-order, returns from its own.)
  expect_true "log-off with $open open: the program ended inside a WM_ENDSESSION" grep -q '^end .* no reply' <<<"$answers"
  expect_eq "log-off with $open open: the process ended with 0" "exit=0" \
    "$(sed -n 's/^process [0-9]* //p' <<<"$answers")"
  expect_end "log-off with $open open"
done

step "log-off by Wine's wineboot --end-session"
# Wine 8's wineboot asks and tells every top-level window and then sees to
# the end of whatever is left: a plain window that ignores WM_ENDSESSION
# ends with code 0 as well. So the code alone does not show the program's
# own teardown here (the probe's log-off above does); that no box shows does.
for open in nothing dialog; do
  app_start
  open_before_end "$open"
  end_watch_start
  "$WINE64" wineboot --end-session </dev/null >"$E2E_ARTIFACTS/$E2E_NAME-wineboot-$open.txt" 2>&1 || true
  expect_end "wineboot --end-session with $open open"
done

finish
