#!/usr/bin/env bash
# Keys typed ahead of the input dialog of min_max.exe under Wine, faster
# than the dialog opens, each road in a program started afresh:
# - click: for each entry, a click on "Wprowadz dane" followed at once by
#   the entry, Enter and Tab (button press, release and keys sent through
#   XTEST in one go, with no pause);
# - space, enter: Tab three times to "Wprowadz dane", then every entry
#   typed at once, each after a Space (or an Enter) that opens its dialog
#   and ended by Enter.
# Then Oblicz must show the minimum, maximum and average of every entry,
# with no error box at any time and nothing left open. With --busy, every
# core is kept busy meanwhile, so that the program falls far behind the
# keys. The last lines say in how many tries keys were lost, per road.
# Usage: type_ahead.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder> [--busy]
set -euo pipefail
E2E_BUILD=$1 E2E_PROGRAM=$2 E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=type_ahead
busy=0
if [ "${5:-}" = --busy ]; then
  busy=1 E2E_NAME=type_ahead_busy
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
# Windows' own window manager never holds a click back. openbox's binding
# of clicks in a client area (focus and raise) freezes the pointer until
# openbox lets the click through, so that keys sent in the same instant
# reach the program before the click, whatever the program does: it goes.
wine_session_start --wm-leaves-client-clicks "$E2E_BUILD"
source "$here/../../e2e/lib/x11_person.sh"
source "$here/lib/windows_person.sh"

tries=${E2E_TYPE_AHEAD_TRIES:-3}
roads=(${E2E_TYPE_AHEAD_ROADS:-click space enter})

# Each entry loses something different if a key goes astray: the minus, a
# digit, the key that opens its dialog, the Enter that closes it.
entries=(-7 25 3 -12 8)
expected_min=-12 expected_max=25 expected_average="3,4" # 17 / 5

keys_of() { # entry: its keys, as xdotool names them
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    [ "$c" = - ] && c=minus
    printf '%s\n' "$c"
  done
}

# The control that has the keyboard, by its place in the stored layout.
declare -A NAME_AT=([88,48]=Edit1 [88,96]=Edit2 [88,144]=Edit3 [176,64]=Button1 [176,128]=Button2 [176,96]=Button3)
focused() {
  local hwnd place
  hwnd=$(probe focus "$APP_HWND" | fact focus)
  place=$(probe children "$APP_HWND" | awk -v h="$hwnd" '$1 == h { print $4 "," $5 }')
  printf '%s\n' "${NAME_AT[$place]:-${hwnd:-nothing}}"
}
focus_on() { [ "$(focused)" = "$1" ] && [ -z "$(open_boxes)" ]; }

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

# The box that has the focus, copied with keys queued behind the typed
# ones; where keys went astray the focus may be anywhere, and nothing is
# copied then.
typed_ahead_box() {
  clipboard_mark
  keys End bar ctrl+a ctrl+c
  local text
  if E2E_WAIT=10 poll _clip_changed; then
    text=$(xclip -selection clipboard -o)
    keys End BackSpace
    printf '%s' "${text%|}"
  else
    printf '(nothing copied)'
  fi
}

_busy_pids=()
busy_stop() {
  local pid
  for pid in "${_busy_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${_busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  _busy_pids=()
}
session_on_stop busy_stop

if [ "$busy" = 1 ]; then
  step "every core busy ($(nproc) loops, each ended by timeout at the latest)"
  for ((i = 0; i < $(nproc); i++)); do
    session_spawn timeout 300 sh -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
    _busy_pids+=($!)
  done
fi

read -r -a button1 <<<"${CONTROL_AT[Button1]}"
declare -A lost_on=()
for road in "${roads[@]}"; do
  lost_on[$road]=0
  for ((try = 1; try <= tries; try++)); do
    step "$road, try $try of $tries: ${entries[*]}, each typed at once after the $road that opens its dialog"
    failures_before=$_e2e_failures
    app_start
    if [ "$road" = click ]; then
      for entry in "${entries[@]}"; do
        # The Tab after Enter moves the focus on once the dialog has closed:
        # then the next click can come.
        xdotool mousemove --window "$APP_WID" "$((button1[0] + _client_dx))" "$((button1[1] + _client_dy))" \
          mousedown 1 mouseup 1 key --delay 0 $(keys_of "$entry") Return Tab
        if ! poll focus_on Button2; then
          expect_eq "$road, try $try: the dialog for $entry closed and the focus on past Wprowadz dane" \
            "Button2, no box open" "$(focused), boxes: $(open_boxes | tr '\n' ' ')"
          break
        fi
      done
      keys Tab space Tab # "Oblicz", then round to Edit1
    else
      opener=space
      [ "$road" = enter ] && opener=Return
      typed=(Tab Tab Tab)
      for entry in "${entries[@]}"; do typed+=("$opener" $(keys_of "$entry") Return); done
      typed+=(Tab Tab space Tab) # "Oblicz" (over "Koniec"), then round to Edit1
      xdotool key --delay 0 "${typed[@]}"
    fi
    # Everything typed has been handled once the last Tab has put the focus
    # into Edit1 (where keys went astray, it may never come there); the
    # keys that read the boxes wait for that, as a person would: sent while
    # a dialog goes away, they could meet a moment in which no window has
    # the X keyboard.
    if poll focus_on Edit1 && x_keyboard_back; then
      box=$(typed_ahead_box)
    else
      box="(the focus is on $(focused), boxes open: $(open_boxes | tr '\n' ' '))"
    fi
    expect_eq "$road, try $try: every entry: Edit1 (minimum)" "$expected_min" "$box"
    if [ "${box:0:1}" != "(" ]; then
      keys Tab
      expect_eq "$road, try $try: every entry: Edit2 (maximum)" "$expected_max" "$(typed_ahead_box)"
      keys Tab
      expect_eq "$road, try $try: every entry: Edit3 (average)" "$expected_average" "$(typed_ahead_box)"
    fi
    shot "$road-$try"
    # An error box would have stayed open, or taken a key meant elsewhere
    # and changed what Oblicz shows.
    expect_quiet "$road, try $try: at the end"
    [ "$_e2e_failures" -eq "$failures_before" ] || lost_on[$road]=$((lost_on[$road] + 1))
    app_kill
  done
done
busy_stop

for road in "${roads[@]}"; do
  echo "type-ahead by $road$([ "$busy" = 1 ] && echo ' with every core busy'): keys lost in ${lost_on[$road]} of $tries tries"
done
finish
