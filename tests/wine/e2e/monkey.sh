#!/usr/bin/env bash
# A bounded monkey against min_max.exe under Wine: random clicks and keys,
# for MONKEY_SECONDS (60) seconds, into whichever of the program's windows
# is active (the main window, the input dialog, an error box). Afterwards
# the program must still answer (an entry and "Oblicz" give the right
# extremes), its working set (what Task Manager shows) must not have grown
# by more than MONKEY_WORKING_SET_KIB (4 MiB) over its level after the
# warm-up, it must have written nothing to stdout or stderr, and "Koniec"
# must end it with code 0.
#
# The random stream comes from a generator of the script's own, seeded with
# MONKEY_SEED (printed at the start; "random" for a fresh one); the events
# taken are logged to artifacts/wine-monkey-events.log. Which window is
# active at a given moment depends on timing, so a replay with the same
# seed follows the same stream but may branch differently where the program
# was slower or faster.
#
# The monkey leaves the main window open: no Alt+F4, no F10 or Alt+Space
# (the system menu's Close is a key away), no click on "Koniec" or on the
# main window's frame (its system menu, its close box, its borders), and Enter or
# Space in the main window only right after a click that puts the focus on
# a control other than "Koniec". Dialogs and error boxes may be closed any
# way. It drives the program only through the screen, as a person would.
#
# Usage: monkey.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_BUILD=$1 E2E_PROGRAM=$2 E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=wine-monkey
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
source "$here/../../e2e/lib/x11_person.sh"
source "$here/lib/windows_person.sh"

MONKEY_SEED=${MONKEY_SEED:-20261225}
[ "$MONKEY_SEED" = random ] && MONKEY_SEED=$(($(date +%s%N) % 2147483647))
MONKEY_SECONDS=${MONKEY_SECONDS:-60}
MONKEY_WORKING_SET_KIB=${MONKEY_WORKING_SET_KIB:-4096}
MONKEY_PAUSE=${MONKEY_PAUSE:-0.02} # seconds between events
events_log=$E2E_ARTIFACTS/$E2E_NAME-events.log
: >"$events_log"
echo "monkey: seed $MONKEY_SEED, $MONKEY_SECONDS s (replay: MONKEY_SEED=$MONKEY_SEED MONKEY_SECONDS=$MONKEY_SECONDS)"

# --- the random stream --------------------------------------------------
# A 31-bit linear congruential generator: the same numbers from the same
# seed with any bash, and untouched by subshells.
_rng=$((MONKEY_SEED & 0x7fffffff))
R=0
rand() { # n: sets R to a number in 0..n-1
  _rng=$(((_rng * 1103515245 + 12345) & 0x7fffffff))
  R=$(((_rng >> 8) % $1))
}
pick() { # words...: sets P to one of them
  rand $#
  local -a all=("$@")
  P=${all[$R]}
}

event_count=0
monkey_start_us=${EPOCHREALTIME/[.,]/}
log_event() {
  event_count=$((event_count + 1))
  local t=${EPOCHREALTIME/[.,]/}
  t=$(((t - monkey_start_us) / 100000))
  printf '%6d %5d.%ds %-10s %s\n' "$event_count" $((t / 10)) $((t % 10)) "$1" "$2" >>"$events_log"
}

monkey_fail() {
  echo "FAIL: $*" >&2
  echo "monkey: seed $MONKEY_SEED; replay with MONKEY_SEED=$MONKEY_SEED MONKEY_SECONDS=$MONKEY_SECONDS" >&2
  echo "the last events (all of them in $events_log):" >&2
  tail -n 60 "$events_log" >&2
  local log
  log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
  [ -s "$log" ] && { echo "the program's output:" >&2; tail -n 40 "$log" >&2; }
  shot "failure" || true
  exit 1
}

# --- the program's windows ----------------------------------------------

# Wine draws the frames itself: an X window is the whole Windows window.
declare -A win_name=() win_geom=() win_pid=()
window_facts() { # wid: sets W_NAME, W_GEOM ("x y width height" on the screen), W_PID; asked once a window
  if [ -z "${win_name[$1]+x}" ]; then
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || { W_NAME="" W_GEOM="" W_PID=""; return 1; }
    win_name[$1]=$(xdotool getwindowname "$1" 2>/dev/null || true)
    win_pid[$1]=$(xdotool getwindowpid "$1" 2>/dev/null || true)
    win_geom[$1]="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") $(sed -n 's/^ *Width: *//p' <<<"$info") $(sed -n 's/^ *Height: *//p' <<<"$info")"
  fi
  W_NAME=${win_name[$1]}
  W_GEOM=${win_geom[$1]}
  W_PID=${win_pid[$1]}
}

# "Koniec" (where the window itself has it) and the main window's frame
# (its title bar with the system menu and the close box, the borders that
# resize it), on the screen with a margin: no click of the monkey lands
# there, whichever window it meant, since the one it meant may just have
# gone. What the monkey tries is the program, not Wine's window manager.
forbidden_boxes() {
  local g child rect client
  read -r -a g <<<"${win_geom[$APP_WID]}"
  child=$(probe children "$APP_HWND" | awk '$10 == "Koniec"' | head -n 1)
  [ -n "$child" ] || die "the main window has no \"Koniec\""
  read -r -a rect <<<"$(awk '{ print $4, $5, $6, $7 }' <<<"$child")"
  read -r -a client <<<"$(probe info "$APP_HWND" | fact client)"
  local cx=$((g[0] + _client_dx)) cy=$((g[1] + _client_dy))
  koniec=("$((cx + rect[0] - 4))" "$((cy + rect[1] - 4))" "$((cx + rect[0] + rect[2] + 4))" "$((cy + rect[1] + rect[3] + 4))")
  frame_outer=("$((g[0] - 4))" "$((g[1] - 4))" "$((g[0] + g[2] + 4))" "$((g[1] + g[3] + 4))")
  frame_inner=("$((cx + 4))" "$((cy + 4))" "$((cx + client[0] - 5))" "$((cy + client[1] - 5))")
}
_inside() { # x y left top right bottom
  [ "$1" -ge "$3" ] && [ "$1" -le "$5" ] && [ "$2" -ge "$4" ] && [ "$2" -le "$6" ]
}
forbidden_point() { # screen x y
  _inside "$1" "$2" "${koniec[@]}" && return 0
  _inside "$1" "$2" "${frame_outer[@]}" && ! _inside "$1" "$2" "${frame_inner[@]}"
}

# --- the events ---------------------------------------------------------

# Keys that neither press a button of the main window nor close it (Escape
# ends a dialog or an error box, and does nothing in the main window; Menu
# opens a box's context menu, whose items change only the box).
quiet_keys=(0 1 2 3 4 5 6 7 8 9 minus plus comma period a z Z x slash
  Tab shift+Tab Left Right Up Down Home End shift+Home shift+End BackSpace Delete
  Escape ctrl+a ctrl+c ctrl+v ctrl+x ctrl+z F1 Menu Insert Page_Up)
# ...and those that may also end a dialog or an error box.
box_keys=(Return KP_Enter space Escape Tab shift+Tab Left Right)
main_controls=(Edit1 Edit2 Edit3 Button1 Button3)
texts=(15 -7 0 2147483647 -2147483648 2147483648 " 42" 1e3 abc "" -0 0x1F '$ff' 9999999999 12,5)

random_click() { # wid what
  local g x y button
  read -r -a g <<<"$W_GEOM"
  [ "${#g[@]}" -eq 4 ] && [ "${g[2]}" -gt 0 ] && [ "${g[3]}" -gt 0 ] || return 0
  rand "${g[2]}"; x=$R
  rand "${g[3]}"; y=$R
  forbidden_point $((g[0] + x)) $((g[1] + y)) && { log_event "$2" "click at $x,$y skipped (Koniec or the main frame)"; return 0; }
  rand 10
  case $R in
    0) button="click --delay 0 3" ;;
    1) button="click --repeat 2 --delay 40 1" ;;
    *) button="click --delay 0 1" ;;
  esac
  log_event "$2" "mouse at $x,$y: $button"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$1" "$x" "$y" $button 2>/dev/null || true
}

random_key() { # what keys...
  local what=$1
  shift
  pick "$@"
  log_event "$what" "key $P"
  xdotool key --delay 0 "$P" 2>/dev/null || true
}

random_text() { # what
  rand 20
  local text
  if [ "$R" -eq 0 ]; then
    # Beyond the dialog's limit of 255 characters.
    text=$(printf '%0260d' 7)
  else
    pick "${texts[@]}"
    text=$P
  fi
  log_event "$1" "type $(printf '%q' "$text")"
  [ -n "$text" ] && xdotool type --delay 1 -- "$text" 2>/dev/null || true
}

# A click on a control of the main window, without xdotool's pause after it.
control_click() { # name
  local xy
  read -r -a xy <<<"${CONTROL_AT[$1]}"
  xdotool mousemove --window "$APP_WID" "$((xy[0] + _client_dx))" "$((xy[1] + _client_dy))" click --delay 0 1 2>/dev/null || true
}

main_window_event() {
  rand 100
  if [ "$R" -lt 30 ]; then
    random_click "$APP_WID" Form1
  elif [ "$R" -lt 45 ]; then
    pick "${main_controls[@]}"
    log_event Form1 "click $P"
    control_click "$P"
  elif [ "$R" -lt 55 ]; then
    # Enter or Space lands on the control just clicked, never on "Koniec".
    local control key
    pick "${main_controls[@]}"; control=$P
    pick Return space; key=$P
    log_event Form1 "click $control, key $key"
    control_click "$control"
    xdotool key --delay 0 "$key" 2>/dev/null || true
  elif [ "$R" -lt 62 ]; then
    # Text goes into a box: a blank typed on "Koniec" would press it.
    pick Edit1 Edit2 Edit3
    log_event Form1 "click $P"
    control_click "$P"
    random_text Form1
  else
    random_key Form1 "${quiet_keys[@]}"
  fi
}

# The box's own close box, where the box answers HTCLOSE.
close_box_click() { # wid what
  local g x y
  read -r -a g <<<"$W_GEOM"
  # Wine's caption buttons: the close box is the right-most, a title bar high.
  x=$((g[0] + g[2] - 14)) y=$((g[1] + 12))
  forbidden_point "$x" "$y" && { log_event "$2" "close box skipped (Koniec or the main frame)"; return 0; }
  log_event "$2" "close box at $x,$y"
  xdotool mousemove "$x" "$y" click 1 2>/dev/null || true
}

box_event() { # wid what
  rand 100
  if [ "$R" -lt 5 ]; then
    close_box_click "$1" "$2"
  elif [ "$R" -lt 35 ]; then
    random_click "$1" "$2"
  elif [ "$R" -lt 55 ]; then
    random_text "$2"
  elif [ "$R" -lt 75 ]; then
    random_key "$2" "${box_keys[@]}"
  else
    random_key "$2" "${quiet_keys[@]}"
  fi
}

working_set_kib() { probe memory "$APP_WINPID"; }

# A visible window of the program other than the main window and the
# application window (which has no size): a dialog or an error box.
open_box() {
  local hwnd size
  for hwnd in $(probe find --exe "$APP_EXE" --visible); do
    [ "$hwnd" != "$APP_HWND" ] || continue
    read -r -a size <<<"$(probe info "$hwnd" | fact window)"
    [ "${size[2]:-0}" -gt 1 ] && [ "${size[3]:-0}" -gt 1 ] && { echo "$hwnd"; return 0; }
  done
  return 0
}

# --- the run --------------------------------------------------------------

step "start, and one of each road before the working set is measured"
app_start
APP_WINPID=$(probe info "$APP_HWND" | fact pid)
window_facts "$APP_WID" || die "the main window cannot be looked at"
forbidden_boxes
enter_number 5
click_control Button1
wait_dialog
keys Escape
read_error_box warm-up
click_control Button3
start_ws=$(working_set_kib)
echo "working set after the warm-up: $start_ws KiB"

step "the monkey, $MONKEY_SECONDS s"
unknown=0
end=$((SECONDS + MONKEY_SECONDS))
while [ "$SECONDS" -lt "$end" ]; do
  app_alive || monkey_fail "the program ended during the monkey (see the last events)"
  wid=$(xdotool getactivewindow 2>/dev/null || true)
  if [ -z "$wid" ] || ! window_facts "$wid"; then
    unknown=$((unknown + 1))
    sleep 0.05
    continue
  fi
  if [ "$wid" = "$APP_WID" ]; then
    main_window_event
  elif [ "$W_PID" = "$APP_PID" ] || [ "$W_NAME" = "Wprowadz liczbe" ] || [ "$W_NAME" = "$APP_TITLE" ]; then
    box_event "$wid" "${W_NAME:-box}"
  else
    # Not the program's (a window in passing, or none): wait for it.
    unknown=$((unknown + 1))
    sleep 0.05
    continue
  fi
  sleep "$MONKEY_PAUSE"
done
echo "monkey: $event_count events in $MONKEY_SECONDS s ($unknown times no window of the program active)"
app_alive || monkey_fail "the program ended during the monkey (see the last events)"

step "after the monkey: close what is open, then the program answers"
settle_end=$((SECONDS + E2E_WAIT))
while :; do
  [ "$SECONDS" -lt "$settle_end" ] || monkey_fail "the program's boxes did not close in $E2E_WAIT s"
  box=$(open_box)
  if [ -n "$box" ]; then
    # As its close box would: the dialog cancels, the error box is done.
    probe close "$box" >/dev/null || true
  elif [ "$(xdotool getactivewindow 2>/dev/null)" = "$APP_WID" ]; then
    break
  else
    xdotool windowactivate "$APP_WID" 2>/dev/null || true
  fi
  sleep 0.2
done
# A context menu that the monkey opened goes with Escape.
keys Escape
wait_focus "$APP_WID" "the main window after the monkey"
end_ws=$(working_set_kib)
echo "working set after the monkey: $end_ws KiB (after the warm-up $start_ws KiB)"
shot after-monkey
# Whatever the monkey entered, these two are the extremes.
enter_number 2147483647
enter_number -2147483648
click_control Button3
expect_box "minimum after the monkey" Edit1 -2147483648
expect_box "maximum after the monkey" Edit2 2147483647
expect_true "the working set grew by at most $MONKEY_WORKING_SET_KIB KiB (by $((end_ws - start_ws)) KiB)" \
  test "$((end_ws - start_ws))" -le "$MONKEY_WORKING_SET_KIB"

step "Koniec"
program_log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
click_control Button2
app_wait_exit
expect_eq "Koniec: exit code" 0 "$APP_RC"
expect_eq "nothing on the program's stdout or stderr" "" "$(cat "$program_log")"

if [ "$_e2e_failures" -ne 0 ]; then
  monkey_fail "$_e2e_failures expectation(s) failed after the monkey"
fi
finish
