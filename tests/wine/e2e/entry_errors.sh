#!/usr/bin/env bash
# Every way of leaving the input dialog of min_max.exe under Wine without a
# number (and the main window's buttons pressed by messages meanwhile) (OK on the untouched box, Cancel, Escape, its close box, Alt+F4),
# invalid texts and the box's 255-character limit: each shows its exact
# error in the system's message box and adds nothing, so 5, the failures,
# 7 still give minimum 5, maximum 7 and average 6. A word too wide for the
# screen is shown in lines in a box that fits the screen; Ctrl+C copies the
# message.
# Usage: entry_errors.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_errors
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"

# The dialog: caption, prompt, buttons, the focus in its edit box, the main
# window disabled meanwhile, its place on the screen.
dialog_facts() {
  local dialog facts rect
  dialog=$(probe wait --exe "$APP_EXE" --title "Wprowadz liczbe" --timeout 5000)
  facts=$(probe box "$dialog")
  expect_eq "the dialog's prompt" "Podaj liczbe n" "$(fact text <<<"$facts")"
  expect_eq "the dialog's buttons" "OK,Cancel" "$(fact buttons <<<"$facts")"
  expect_eq "the focus in the dialog's edit box" Edit "$(probe focus "$dialog" | fact focus_class)"
  expect_eq "the main window takes no input while the dialog is open" 0 "$(probe info "$APP_HWND" | fact enabled)"
  read -r -a rect <<<"$(probe info "$dialog" | fact window)"
  expect_eq "the dialog centred on the 1024x768 screen (within a pixel)" "0 0" \
    "$(((2 * rect[0] + rect[2] - 1024) / 2 / 2)) $(((2 * rect[1] + rect[3] - 768) / 2 / 2))"
  presses_under_the_dialog "$dialog"
}

# BM_CLICK from another program (what UI Automation's Invoke does) to each
# of the main window's buttons: none runs while the dialog is open. The
# probe returns once each has been handled.
presses_under_the_dialog() { # dialog
  local name button
  for name in Oblicz "Wprowadz dane" Koniec; do
    button=$(probe children "$APP_HWND" | awk -v name="$name" '$2 == "Button" { t = $10; for (i = 11; i <= NF; i++) t = t " " $i; if (t == name) print $1 }')
    [ -n "$button" ] || die "no button \"$name\" on the main window"
    probe click "$button" || die "the press on \"$name\" under the dialog did not come back (it opened a box)"
    expect_eq "after BM_CLICK on \"$name\" under the dialog: the one dialog open" "$1" \
      "$(probe find --exe "$APP_EXE" --class vcl.Dialog --visible)"
    expect_eq "after BM_CLICK on \"$name\" under the dialog: no error box" "" \
      "$(probe find --exe "$APP_EXE" --class '#32770' --visible)"
    expect_true "after BM_CLICK on \"$name\" under the dialog: the program runs" app_alive
  done
}
# The system's message box: what expect_error_box reads of it says all.
error_box_facts() { :; }

entry_errors_begin dialog_facts error_box_facts
dialog_left_without_a_number "Tab Tab space" Escape close alt+F4
invalid_texts

step "a word too wide for the screen: the box fits the screen, shows all of it in lines, and Ctrl+C copies the message"
# Wine's box alone grows as wide as the word (1300 pixels for these 250 digits).
digits=$(printf '1%.0s' {1..250})
press Button1
wait_dialog
E2E_KEY_DELAY=4 type_text "$digits"
keys Return
dialog_closed
box=$(probe wait --exe "$APP_EXE" --class '#32770' --title "$APP_TITLE" --timeout $((E2E_WAIT * 1000))) ||
  die "no error box for the long text"
box_wid=$(poll x_window_of "$box") || die "the error box has no X window"
wait_focus "$box_wid" "the error box of the long text"
shot long-text
read -r -a outer <<<"$(probe info "$box" | fact window)"
read -r -a client <<<"$(probe info "$box" | fact client)"
root=$(xwininfo -root)
screen_w=$(sed -n 's/^ *Width: *//p' <<<"$root") screen_h=$(sed -n 's/^ *Height: *//p' <<<"$root")
expect_true "the box (${outer[*]}) lies inside the ${screen_w}x$screen_h screen" test "${outer[0]}" -ge 0 -a \
  "${outer[1]}" -ge 0 -a "$((outer[0] + outer[2]))" -le "$screen_w" -a "$((outer[1] + outer[3]))" -le "$screen_h"
# The message's static text, sized by the box to all of its lines.
read -r -a text_rect <<<"$(probe children "$box" | awk '$2 == "Static" && $10 != "" { print $4, $5, $6, $7; exit }')"
expect_true "the text (${text_rect[*]}) lies inside the box's client area (${client[*]})" test "${text_rect[0]}" -ge 0 -a \
  "${text_rect[1]}" -ge 0 -a "$((text_rect[0] + text_rect[2]))" -le "${client[0]}" -a \
  "$((text_rect[1] + text_rect[3]))" -le "${client[1]}"
shown=$(probe box "$box" | fact text)
# (The probe writes a line break as \r\n.)
expect_eq "the text shown is the message, with line breaks only" "$(not_an_integer "$digits")" "${shown//\\r\\n/}"
expect_true "the long word is cut into lines" test "${shown//\\r\\n/}" != "$shown"
expect_true "the short words are not" grep -q -F "' is not a valid integer value." <<<"$shown"
clipboard_mark
keys ctrl+c
copied=$(clipboard_wait | tr -d '\r')
rule=---------------------------
expect_eq "Ctrl+C copies caption, message and button, the message as it is" \
  "$(printf '%s\n' "$rule" "$APP_TITLE" "$rule" "$(not_an_integer "$digits")" "$rule" "OK   " "$rule")" "$copied"
keys Return
wait_gone "$box_wid" "the error box of the long text"
wait_focus "$APP_WID" "the main window after the long text's box"

entry_errors_end

finish
