#!/usr/bin/env bash
# Keys typed ahead reach the input dialog, every one and in order: for each
# road that opens it ("Wprowadz dane" clicked, Space or Enter on it), three
# entries with a minus among them, two of them typed in one XTEST batch
# together with the road (press, release and keys, no pause) and one at a
# fast typist's pace (15 ms between the events, which puts keys into the
# moments while the dialog opens), then "Oblicz" shows all three; the same
# with two keyboard layouts, the second active (the keys must arrive as
# that layout reads them: tests/e2e/lib/type_ahead.sh); every entry and
# Oblicz typed in one go; and all of it once more with every core busy.
# Usage: type_ahead.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=type_ahead
# The click and the keys must reach the program in the order they were
# sent, which a window manager that holds clicks in the client area to
# look at them does not let happen (see session.sh).
E2E_SESSION_OPTIONS=(--wm-leaves-client-clicks)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"
source "$here/lib/type_ahead.sh"
command -v setxkbmap >/dev/null || session_die "setxkbmap is not installed (Debian: x11-xkb-utils)"

# Every entry and Oblicz in one batch, by the keyboard alone: keys typed
# after the Enter that answers a dialog are no part of its answer; they
# reach the main window once the dialog has gone (Space opens the next one),
# in the order typed.
all_at_once() { # what
  app_start
  type_ahead_prepare space
  local actions=() text sym
  for text in "${typed_ahead_entries[@]}"; do
    actions+=(key:space)
    while read -r sym; do actions+=("key:$sym"); done < <(keys_of_number "$text")
    actions+=(key:Return)
  done
  actions+=(key:Tab key:Tab key:space) # over Koniec to Oblicz
  xtest_batch "${actions[@]}"
  _oblicz_done() { no_box_open && _has_focus "$APP_WID"; }
  poll _oblicz_done || true
  expect_boxes "$1: ${typed_ahead_entries[*]}" -12 34 "5,67"
  expect_quiet "$1"
  app_kill
}

all_roads() { # how
  entries_typed_ahead_by_every_road "$1"
  step "every entry by Space and then Oblicz, all in one batch ($1)"
  all_at_once "all at once, $1"
  # The fr layout's keys for the text, as a person with a French keyboard
  # types it (the minus is the key 6 there, the digits need Shift).
  entries_typed_ahead_by_every_road "fr active, $1" us,fr
}

all_roads "idle"
all_cores_busy_start 600
all_roads "every core busy"
all_cores_busy_stop

finish
