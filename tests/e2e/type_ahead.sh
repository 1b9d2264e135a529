#!/usr/bin/env bash
# Keys typed ahead reach the input dialog, every one and in order: for each
# road that opens it ("Wprowadz dane" clicked, Space or Enter on it), three
# entries with a minus among them, two of them typed in one XTEST batch
# together with the road (press, release and keys, no pause) and one at a
# fast typist's pace (15 ms between the events, which puts keys into the
# moments while the dialog opens), then "Oblicz" shows all three; the same
# with two keyboard layouts, the second active (the keys must arrive as
# that layout reads them); every entry and Oblicz typed in one go; and all
# of it once more with every core busy.
# Usage: type_ahead.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=type_ahead
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
# The click and the keys must reach the program in the order they were
# sent, which a window manager that holds clicks in the client area to
# look at them does not let happen (see session.sh).
session_start --wm-leaves-client-clicks
source "$here/lib/x11_person.sh"
source "$here/lib/type_ahead.sh"
command -v setxkbmap >/dev/null || session_die "setxkbmap is not installed (Debian: x11-xkb-utils)"

# Each entry with the pause between its events, in milliseconds.
entries=(-12 34 -5)
pauses=(0 15 0)

# The entries by one road, then Oblicz.
entries_typed_ahead() { # road what [tool options...]
  local road=$1 what=$2
  shift 2
  app_start
  type_ahead_prepare "$road"
  local i
  for i in "${!entries[@]}"; do
    if ! type_ahead_entry "$road" "${entries[i]}" "${pauses[i]}" "$@" || ! type_ahead_done; then
      expect_eq "$what: the entry ${entries[i]} typed ahead" "entered" "keys lost"
    fi
  done
  shot "$road"
  "$E2E_XTEST_BATCH" lock:0 # reading the boxes types in the first layout
  click_control Button3
  expect_box "$what: minimum of ${entries[*]}" Edit1 -12
  expect_box "$what: maximum of ${entries[*]}" Edit2 34
  expect_box "$what: average of ${entries[*]}" Edit3 "5,67"
  expect_quiet "$what"
  app_kill
}

# Every entry and Oblicz in one batch, by the keyboard alone: keys typed
# after the Enter that answers a dialog are no part of its answer; they
# reach the main window once the dialog has gone (Space opens the next one),
# in the order typed.
all_at_once() { # what
  app_start
  type_ahead_prepare space
  local actions=() text sym
  for text in "${entries[@]}"; do
    actions+=(key:space)
    while read -r sym; do actions+=("key:$sym"); done < <(_type_ahead_keysyms "$text")
    actions+=(key:Return)
  done
  actions+=(key:Tab key:Tab key:space) # over Koniec to Oblicz
  "$E2E_XTEST_BATCH" "${actions[@]}"
  _oblicz_done() { [ "$(_visible_window_named "Wprowadz liczbe")$(_visible_window_named min_max)" = "" ] && _has_focus "$APP_WID"; }
  poll _oblicz_done || true
  expect_box "$1: minimum of ${entries[*]}" Edit1 -12
  expect_box "$1: maximum of ${entries[*]}" Edit2 34
  expect_box "$1: average of ${entries[*]}" Edit3 "5,67"
  expect_quiet "$1"
  app_kill
}

all_roads() { # how
  local road
  for road in click space enter; do
    step "$road on Wprowadz dane and the entry right after it ($1)"
    entries_typed_ahead "$road" "$road, $1"
  done
  step "every entry by Space and then Oblicz, all in one batch ($1)"
  all_at_once "all at once, $1"
  # The fr layout's keys for the text, as a person with a French keyboard
  # types it (the minus is the key 6 there, the digits need Shift).
  setxkbmap -layout us,fr
  for road in click space enter; do
    step "$road and the entry with the layouts us,fr and fr active ($1)"
    "$E2E_XTEST_BATCH" lock:1
    entries_typed_ahead "$road" "$road, fr active, $1" --group 1
  done
  setxkbmap -layout us
}

all_roads "idle"
all_cores_busy_start 600
all_roads "every core busy"
all_cores_busy_stop

finish
