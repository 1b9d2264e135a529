# A bounded monkey: random clicks and keys, for MONKEY_SECONDS (60) seconds,
# into whichever of the program's windows is active (the main window, the
# input dialog, an error box). Afterwards the program must still answer (an
# entry and "Oblicz" give the right extremes), its memory must not have
# grown by more than a limit over its level after a warm-up, it must have
# written nothing to stdout or stderr, and "Koniec" must end it with code 0.
#
# The random stream comes from a generator of its own, seeded with
# MONKEY_SEED (printed at the start; "random" for a fresh one); the events
# taken are logged to artifacts/<name>-events.log. Which window is active at
# a given moment depends on timing, so a replay with the same seed follows
# the same stream but may branch differently where the program was slower
# or faster.
#
# The monkey leaves the main window open: no Alt+F4, no click on "Koniec"
# or on what the window system draws around the main window (forbidden_*),
# and Enter or Space in the main window only right after a click that puts
# the focus on a control other than "Koniec". Dialogs and error boxes may be
# closed any way.
#
# Sourced after the window system's person file. The script sets
# MONKEY_SEED's default, and defines what differs:
#   MONKEY_MEMORY, MONKEY_MEMORY_LIMIT_KIB, monkey_memory_kib
#                         what memory is measured, how much it may grow, its size now
#   forbidden_boxes       notes where the clicks must not land, once the
#                         main window is up (W_GEOM is its geometry)
#   forbidden_point X Y   whether a screen point is such a place
#   monkey_is_box         whether the active window (W_NAME, W_PID) is a
#                         dialog or an error box of the program
#   monkey_close_a_box    closes one of the program's boxes, if one is open
#                         (fails if none is)
#   monkey_back_to_main   what makes the main window active again when no
#                         box is open and it is not
# and may add keys to monkey_quiet_keys.

MONKEY_SEED=${MONKEY_SEED:-20261222}
# MONKEY_SEED=random: a new stream, for a person hunting faults by hand.
[ "$MONKEY_SEED" = random ] && MONKEY_SEED=$(($(date +%s%N) % 2147483647))
MONKEY_SECONDS=${MONKEY_SECONDS:-60}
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
  log=$(app_log)
  [ -s "$log" ] && { echo "the program's output:" >&2; tail -n 40 "$log" >&2; }
  shot "failure" || true
  exit 1
}

# --- the program's windows ----------------------------------------------

declare -A win_name=() win_geom=() win_pid=()
# Sets W_NAME, W_GEOM ("x y width height" of the X window on the screen)
# and W_PID of a window, asked once per window.
window_facts() { # wid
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

# --- the events ---------------------------------------------------------

# Keys that neither press a button of the main window nor close it (Escape
# ends a dialog or an error box, and does nothing in the main window; Menu
# opens a box's context menu, whose items change only the box).
monkey_quiet_keys=(0 1 2 3 4 5 6 7 8 9 minus plus comma period a z Z x slash
  Tab shift+Tab Left Right Up Down Home End shift+Home shift+End BackSpace Delete
  Escape ctrl+a ctrl+c ctrl+v ctrl+x ctrl+z F1 Menu Insert Page_Up)
# ...and those that may also end a dialog or an error box. Alt+F4 is not
# among them: sent just as a box goes, it would close the main window; the
# box's close box stands in for it.
box_keys=(Return KP_Enter space Escape Tab shift+Tab Left Right)
main_controls=(Edit1 Edit2 Edit3 Button1 Button3)
texts=(15 -7 0 2147483647 -2147483648 2147483648 " 42" 1e3 abc "" -0 0x1F '$ff' 9999999999 12,5)

random_click() { # wid what
  local g x y button
  read -r -a g <<<"$W_GEOM"
  [ "${#g[@]}" -eq 4 ] && [ "${g[2]}" -gt 0 ] && [ "${g[3]}" -gt 0 ] || return 0
  rand "${g[2]}"; x=$R
  rand "${g[3]}"; y=$R
  forbidden_point $((g[0] + x)) $((g[1] + y)) && { log_event "$2" "click at $x,$y skipped (Koniec or the main window's frame)"; return 0; }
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
    random_key Form1 "${monkey_quiet_keys[@]}"
  fi
}

# A box's close box.
close_box_click() { # wid what
  local xy
  read -r -a xy <<<"$(close_box_point "$1" 2>/dev/null)" || return 0
  [ ${#xy[@]} -eq 2 ] || return 0
  forbidden_point "${xy[0]}" "${xy[1]}" && { log_event "$2" "close box skipped (Koniec or the main window's frame)"; return 0; }
  log_event "$2" "close box at ${xy[0]},${xy[1]}"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click 1 2>/dev/null || true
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
    random_key "$2" "${monkey_quiet_keys[@]}"
  fi
}

# --- the run --------------------------------------------------------------

monkey_run() {
  step "start, and one of each road before $MONKEY_MEMORY is measured"
  app_start
  window_facts "$APP_WID" || die "the main window cannot be looked at"
  forbidden_boxes
  enter_number 5
  press Button1
  wait_dialog
  keys Escape
  read_error_box warm-up
  press Button3
  local start_memory end_memory
  start_memory=$(monkey_memory_kib)
  echo "$MONKEY_MEMORY after the warm-up: $start_memory KiB"

  step "the monkey, $MONKEY_SECONDS s"
  local unknown=0 end=$((SECONDS + MONKEY_SECONDS)) wid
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
    elif monkey_is_box; then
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
  local settle_end=$((SECONDS + E2E_WAIT))
  while :; do
    [ "$SECONDS" -lt "$settle_end" ] || monkey_fail "the program's boxes did not close in $E2E_WAIT s"
    if monkey_close_a_box; then
      :
    elif [ "$(xdotool getactivewindow 2>/dev/null)" = "$APP_WID" ]; then
      break
    else
      monkey_back_to_main
    fi
    sleep 0.2
  done
  # A context menu that the monkey opened goes with Escape.
  keys Escape
  wait_focus "$APP_WID" "the main window after the monkey"
  end_memory=$(monkey_memory_kib)
  echo "$MONKEY_MEMORY after the monkey: $end_memory KiB (after the warm-up $start_memory KiB)"
  shot after-monkey
  # Whatever the monkey entered, these two are the extremes.
  enter_number 2147483647
  enter_number -2147483648
  press Button3
  expect_box "minimum after the monkey" Edit1 -2147483648
  expect_box "maximum after the monkey" Edit2 2147483647
  expect_true "$MONKEY_MEMORY grew by at most $MONKEY_MEMORY_LIMIT_KIB KiB (by $((end_memory - start_memory)) KiB)" \
    test "$((end_memory - start_memory))" -le "$MONKEY_MEMORY_LIMIT_KIB"

  step "Koniec"
  local program_log
  program_log=$(app_log)
  press Button2
  app_wait_exit
  expect_eq "Koniec: exit code" 0 "$APP_RC"
  expect_eq "nothing on the program's stdout or stderr" "" "$(cat "$program_log")"

  if [ "$_e2e_failures" -ne 0 ]; then
    monkey_fail "$_e2e_failures expectation(s) failed after the monkey"
  fi
  finish
}
