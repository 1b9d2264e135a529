#!/usr/bin/env bash
# The application title, from the program file's name: the error box's
# caption and the main window's icon name (what task bars show), every
# character after the first in lower case whatever the locale, fixed at the
# start (a rename afterwards changes nothing), and empty for a program file
# whose name begins with a dot.
# Usage: title.sh <min_max> <artifacts folder>
set -euo pipefail
program=$1
E2E_ARTIFACTS=$2 E2E_NAME=title
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
bin=$(session_dir)/bin
mkdir -p "$bin"
E2E_PROGRAM=$bin/unset
source "$here/lib/x11_person.sh"

empty_list_message="Nie wprowadzono zadnej liczby."

# Runs the program from a copy named $1.
start_as() { # file name
  E2E_PROGRAM=$bin/$1
  cp "$program" "$E2E_PROGRAM"
  app_start
}

icon_name() { # wid property
  xprop -id "$1" "$2" | sed -n 's/^[^=]*= *"\(.*\)"$/\1/p; s/^[^=]*= *$//p'
}

# The visible window of the program other than its main window.
_other_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null || true); do
    [ "$w" != "$APP_WID" ] && xprop -id "$w" WM_CLASS 2>/dev/null | grep -q = && { printf '%s\n' "$w"; return 0; }
  done
  return 1
}

# Waits for the error box by its owner, not its title; prints its title
# (EWMH and ICCCM) and the first lines of its copy, then closes it.
error_box_title() {
  local wid=""
  _box() { wid=$(_other_window); }
  poll _box || die "no error box appeared"
  wait_focus "$wid" "the error box"
  ERR_CAPTION=$(xprop -id "$wid" _NET_WM_NAME | sed -n 's/^[^=]*= *"\(.*\)"$/\1/p')
  ERR_ICCCM=$(xprop -id "$wid" WM_NAME | sed -n 's/^[^=]*= *"\(.*\)"$/\1/p')
  clipboard_mark
  keys ctrl+c
  ERR_COPY=$(clipboard_wait)
  keys Return
  wait_gone "$wid" "the error box"
}

step "a program file named AÉÎÕ.bin, renamed while it runs"
start_as "AÉÎÕ.bin"
expect_eq "the main window's icon name (EWMH)" "Aéîõ" "$(icon_name "$APP_WID" _NET_WM_ICON_NAME)"
expect_true "the main window has an ICCCM icon name" test -n "$(xprop -id "$APP_WID" WM_ICON_NAME | grep =)"
expect_eq "the title bar still reads Form1" "Form1" "$(xdotool getwindowname "$APP_WID")"
mv "$bin/AÉÎÕ.bin" "$bin/Other.bin"
click_control Button3
error_box_title
expect_eq "caption after the rename" "Aéîõ" "$ERR_CAPTION"
expect_eq "the caption in the box's copy" "Aéîõ" "$(sed -n 2p <<<"$ERR_COPY")"
expect_eq "the message in the box's copy" "$empty_list_message" "$(sed -n 4p <<<"$ERR_COPY")"
app_kill

step "a program file named .hidden: an empty title"
start_as ".hidden"
expect_eq "the main window's icon name (EWMH)" "" "$(icon_name "$APP_WID" _NET_WM_ICON_NAME)"
expect_eq "the main window's icon name (ICCCM)" "" "$(icon_name "$APP_WID" WM_ICON_NAME)"
click_control Button3
error_box_title
expect_eq "the error box's title (EWMH)" "" "$ERR_CAPTION"
expect_eq "the error box's title (ICCCM)" "" "$ERR_ICCCM"
expect_eq "the caption in the box's copy" "" "$(sed -n 2p <<<"$ERR_COPY")"
app_kill

finish
