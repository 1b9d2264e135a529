#!/usr/bin/env bash
# min_max.exe under Wine as it opens (place, size, title, task-bar text,
# empty boxes, focus in Edit1) and the keyboard in it: Tab and Shift+Tab
# through the tab order and the arrow keys on the buttons, the focus read
# after every key; select-all on arrival by the keyboard only; Enter and
# Space on a button pressing it, Enter in a box and Escape pressing nothing.
# Usage: start_and_keys.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_NAME=start_and_keys
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"

# What a control holds, by WM_GETTEXT.
text_of() { # name
  local place hwnd
  for place in "${!NAME_AT[@]}"; do
    [ "${NAME_AT[$place]}" = "$1" ] || continue
    hwnd=$(probe children "$APP_HWND" | awk -v p="$place" '$4 "," $5 == p { print $1 }')
    probe info "$hwnd" | fact text
  done
}

# Presses the key once for each control named and notes where the focus went.
expect_walk() { # what key control...
  local what=$1 key=$2 trail="" name
  shift 2
  for name in "$@"; do
    keys "$key"
    trail+=" $(focused)"
  done
  expect_eq "$what" "$*" "${trail# }"
}

step "start: the window's place, size, title and task-bar text; empty boxes; the focus in Edit1"
app_start
shot opened
info=$(probe info "$APP_HWND")
expect_eq "title bar" "Form1" "$(fact text <<<"$info")"
expect_eq "outer rectangle (GetWindowRect) left top width height" "71 186 400 235" "$(fact window <<<"$info")"
expect_eq "the X window on the screen" "71 186 400 235" "$(frame_geometry "$APP_WID")"
expect_eq "task-bar text (the owner's)" "$APP_TITLE" "$(fact taskbar_text <<<"$info")"
expect_eq "normal window state: neither minimized nor maximized" "0 0" \
  "$(fact minimized <<<"$info") $(fact maximized <<<"$info")"
expect_eq "the focus in Edit1" Edit1 "$(focused)"
expect_eq "the boxes empty at start (WM_GETTEXT)" "|||" "$(text_of Edit1)|$(text_of Edit2)|$(text_of Edit3)|"
type_text 7
keys Return Escape
expect_box "typed at start lands in Edit1 (read by Ctrl+C)" Edit1 7
expect_quiet "Enter in an edit box and Escape in the window"
app_kill

step "the tab order forwards and backwards, the arrow keys on the buttons"
app_start
type_text abc
expect_walk "Tab from Edit1 round to Edit1" Tab Edit2 Edit3 Button1 Button2 Button3 Edit1
expect_eq "Edit1 reached by Tab: its whole text selected" "0 3" "$(probe focus "$APP_HWND" | fact focus_selection)"
expect_walk "Shift+Tab from Edit1 round to Edit1" shift+Tab Button3 Button2 Button1 Edit3 Edit2 Edit1
keys Tab Tab Tab
expect_walk "Down and Right forwards from Wprowadz dane" Down Button2
expect_walk "then Right" Right Button3
expect_walk "Right from Oblicz wraps to Edit1" Right Edit1
keys shift+Tab
expect_walk "Left and Up backwards from Oblicz" Left Button2
expect_walk "then Up" Up Button1
expect_walk "Up from Wprowadz dane back to Edit3" Up Edit3
keys Left
expect_walk "an arrow key in an edit box moves the caret, not the focus" Left Edit3
click_control Edit1
expect_true "Edit1 clicked into: its text not all selected" \
  test "$(probe focus "$APP_HWND" | fact focus_selection)" != "0 3"
shot walked

step "Enter and Space press the focused button; Koniec by the keyboard ends with 0"
keys Tab Tab Tab Tab Tab Return # from Edit1 to "Oblicz" on the empty list
expect_error_box "Enter on Oblicz" "Nie wprowadzono zadnej liczby." enter-error
keys shift+Tab shift+Tab space # "Wprowadz dane"
wait_dialog
type_text 4
keys Return
dialog_closed
wait_focus "$APP_WID" "the main window after the dialog"
keys Tab Tab space # "Oblicz"
expect_box "Space on Oblicz after the entry 4" Edit2 4
keys Tab Tab Tab space # from Edit2 to "Koniec"
app_wait_exit
expect_eq "Space on Koniec: exit code" 0 "$APP_RC"

step "the launch state: started maximized it opens maximized; minimized without activation, minimized"
# As a shortcut set to "Maximized" or "Minimized" starts it: the probe
# passes the state in STARTUPINFO and waits for the program's exit code.
form_window() { # Form1, shown or not
  local hwnd
  hwnd=$(probe find --exe "$APP_EXE" --title Form1)
  [ -n "$hwnd" ] && printf '%s\n' "$hwnd"
}
shown_as() { # state taskbar-window
  if [ "$1" = max ]; then
    [ "$(probe info "$APP_HWND" | fact maximized)$(probe info "$APP_HWND" | fact foreground)" = 11 ]
  else
    [ "$(probe info "$2" | fact minimized)" = 1 ]
  fi
}
for state in max minnoactive; do
  wine_spawn "$E2E_PROBE" start --show "$state" "$(wine_exe_path "$E2E_PROGRAM")" >/dev/null 2>&1 &
  APP_PID=$!
  # The task-bar button's window is there in either state, Form1 on the
  # screen only when not minimized.
  taskbar=$(probe wait --exe "$APP_EXE" --title "$APP_TITLE" --timeout $((E2E_WAIT * 1000))) ||
    die "no task-bar window when started $state"
  APP_HWND=$(poll form_window) || die "no window Form1 when started $state"
  # The first show done: maximized and in front, or the button minimized.
  poll shown_as "$state" "$taskbar" || true
  form=$(probe info "$APP_HWND")
  button=$(probe info "$taskbar")
  if [ "$state" = max ]; then
    expect_eq "started maximized: Form1 maximized, visible, in front" "1 1 1" \
      "$(fact maximized <<<"$form") $(fact visible <<<"$form") $(fact foreground <<<"$form")"
  else
    expect_eq "started minimized: the task-bar button minimized" 1 "$(fact minimized <<<"$button")"
    expect_eq "started minimized: Form1 not on the screen" 0 \
      "$(($(fact visible <<<"$form") && ! $(fact minimized <<<"$form")))"
    expect_eq "started minimized without activation: none of its windows in front" "0 0" \
      "$(fact foreground <<<"$form") $(fact foreground <<<"$button")"
  fi
  probe close "$APP_HWND"
  app_wait_exit
  expect_eq "started $state, closed: exit code" 0 "$APP_RC"
done

finish
