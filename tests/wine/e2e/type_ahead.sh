#!/usr/bin/env bash
# Keys typed ahead of the input dialog of min_max.exe under Wine, faster
# than the dialog opens, each road in a program started afresh:
# - click: for each entry, a click on "Wprowadz dane" followed at once by
#   the entry, Enter and Tab (button press, release and keys sent in one
#   XTEST batch, with no pause);
# - space, enter: Tab three times to "Wprowadz dane", then every entry,
#   each after a Space (or an Enter) that opens its dialog and ended by
#   Enter, all in one XTEST batch.
# Then Oblicz must show the minimum, maximum and average of every entry,
# with no error box at any time and nothing left open. With --busy, every
# core is kept busy meanwhile, so that the program falls far behind the
# keys. The last lines say in how many tries keys were lost, per road.
# Idle, the roads once more with two keyboard layouts, us,fr with fr active:
# each entry typed in one XTEST batch with the road, as the keys of a
# French keyboard (tests/e2e/lib/type_ahead.sh), must reach the dialog as
# that layout reads them.
# Usage: type_ahead.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder> [--busy]
set -euo pipefail
E2E_NAME=type_ahead busy=0
if [ "${5:-}" = --busy ]; then
  busy=1 E2E_NAME=type_ahead_busy
fi
# Windows' own window manager never holds a click back. openbox's binding
# of clicks in a client area (focus and raise) freezes the pointer until
# openbox lets the click through, so that keys sent in the same instant
# reach the program before the click, whatever the program does: it goes.
E2E_SESSION_OPTIONS=(--wm-leaves-client-clicks)
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"
source "$here/../../e2e/lib/type_ahead.sh"

focus_on() { [ "$(focused)" = "$1" ] && no_box_open; }

# Windows has made Form1 active again after the last dialog: on a busy
# machine openbox now and then leaves it without the X keyboard, as at the
# start (see app_start); it is then activated through openbox.
x_keyboard_back() {
  E2E_WAIT=5 poll _has_focus "$APP_WID" && return 0
  [ "$(probe focus "$APP_HWND" | fact active)" = "$APP_HWND" ] || return 1
  echo "note: Form1 is active but openbox gave it no keyboard focus; activating it through openbox" >&2
  xdotool windowactivate "$APP_WID" 2>/dev/null || true
  poll _has_focus "$APP_WID"
}

# Under X a key reaches a Wine program only through one of its X windows.
# Once a dialog has gone, openbox puts the X keyboard on a window of its
# own, and on a busy machine Wine does not always get it back: its request
# for the next dialog now and then takes no effect, and for the main window
# it may make none (see x_keyboard_back). Keys sent meanwhile are lost
# before Wine sees them. Windows has no such moment, as every key waits in
# the system's queue until the program takes it. So a road's events go in
# one XTEST batch, at the X server before the program can have opened or
# closed anything, and wait in Wine's queue as they would in Windows'.
# (xdotool, which sends key after key, falls behind the program on a busy
# machine.) Keys by their X names; move:... and click as the batch tool
# takes them.
sent_at_once() { # event...
  local events=() event
  for event in "$@"; do
    case $event in
      move:* | click) events+=("$event") ;;
      *) events+=("key:$event") ;;
    esac
  done
  xtest_batch "${events[@]}"
}

type_ahead_send() { # road what
  local road=$1 entry typed=() button1
  if [ "$road" = click ]; then
    read -r -a button1 <<<"${CONTROL_AT[Button1]}"
    for entry in "${type_ahead_entries[@]}"; do
      # The Tab after Enter moves the focus on once the dialog has closed:
      # then the next click can come.
      mapfile -t typed < <(keys_of_number "$entry")
      sent_at_once "move:$APP_WID,$((button1[0] + _client_dx)),$((button1[1] + _client_dy))" click \
        "${typed[@]}" Return Tab
      if ! { poll focus_on Button2 && x_keyboard_back; }; then
        expect_eq "$2: the dialog for $entry closed and the focus on past Wprowadz dane" \
          "Button2, no box open" "$(focused), boxes: $(open_boxes | tr '\n' ' ')"
        break
      fi
    done
    keys Tab space Tab # "Oblicz", then round to Edit1
  else
    mapfile -t typed < <(type_ahead_keys "$([ "$road" = enter ] && echo Return || echo space)")
    sent_at_once "${typed[@]}"
  fi
}

# Everything typed has been handled once the last Tab has put the focus
# into Edit1 (where keys went astray, it may never come there); the keys
# that read the boxes wait for that, as a person would: sent while a dialog
# goes away, they could meet a moment in which no window has the X keyboard.
type_ahead_settle() {
  poll focus_on Edit1 && x_keyboard_back && return 0
  echo "the focus is on $(focused), boxes open: $(open_boxes | tr '\n' ' ')"
  return 1
}

# An error box would have stayed open, or taken a key meant elsewhere and
# changed what Oblicz shows.
type_ahead_end_checks() { expect_quiet "$1: at the end"; }

how=""
if [ "$busy" = 1 ]; then
  step "every core busy ($(nproc) loops, each ended by timeout at the latest)"
  all_cores_busy_start 300
  how=" with every core busy"
fi
type_ahead_tries "${E2E_TYPE_AHEAD_TRIES:-3}" "$how" ${E2E_TYPE_AHEAD_ROADS:-click space enter}
all_cores_busy_stop

if [ "$busy" = 0 ]; then
  if command -v setxkbmap >/dev/null; then
    # Wine gives a key the virtual-key code that the first layout has for it
    # whichever layout is active (the characters are the active layout's),
    # and xdotool types a letter by the key of whichever layout has it: the
    # reading's Ctrl+A would reach the program as Ctrl+Q there. What Windows
    # would do with the boxes is read with the first layout alone.
    type_ahead_back_to_the_first_layout() { setxkbmap -layout us; }
    # The fr layout's keys for the text, as a person with a French keyboard
    # types it (the minus is the key 6 there, the digits need Shift).
    entries_typed_ahead_by_every_road "fr active" us,fr
  else
    echo "skip the roads with the layouts us,fr: no setxkbmap (Debian: x11-xkb-utils)"
  fi
fi

finish
