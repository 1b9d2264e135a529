# Keys typed ahead of the input dialog: sent faster than the dialog opens,
# they must reach it, every one and in order. Two ways of sending them:
#
# - entries_typed_ahead: for each entry, the road that opens the dialog
#   ("Wprowadz dane" clicked, or Space or Enter on it) and the number and
#   Enter sent in one XTEST batch (tools/xtest_batch.cpp), before the
#   program can have shown the dialog, let alone before the window manager
#   has given it the keyboard; keys given by what a layout makes of them.
#   Needs E2E_XTEST_BATCH.
# - type_ahead_tries: everything typed at once, every entry and "Oblicz",
#   in programs started afresh, counting the tries that lost keys.
#
# Sourced after the window system's person file (and scenarios.sh).

# The keys of a number's characters, as xdotool and XKB name them.
keys_of_number() { # text
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    case $c in
      -) printf 'minus\n' ;;
      [0-9]) printf '%s\n' "$c" ;;
      *) session_die "type_ahead: no key for $(printf '%q' "$c")" ;;
    esac
  done
}

# The XTEST batch tool (tools/xtest_batch.cpp) that the build names.
xtest_batch() { # tool arguments...
  [ -n "${E2E_XTEST_BATCH:-}" ] && [ -x "$E2E_XTEST_BATCH" ] ||
    session_die "E2E_XTEST_BATCH names no XTEST batch tool (built from tests/e2e/tools/xtest_batch.cpp; Debian: g++, libx11-dev, libxtst-dev)"
  "$E2E_XTEST_BATCH" "$@"
}

# --- an entry at a time, in one XTEST batch ---------------------------------

# Puts the focus on "Wprowadz dane" for the Space and Enter roads; the
# program gives it back there after each entry.
type_ahead_prepare() { # road
  case $1 in
    space | enter) keys Tab Tab Tab ;;
  esac
}

# Sends one entry: the road, the text, Enter. With a gap, a person's pause
# of that many milliseconds goes between the events instead. Extra
# arguments go to the batch tool (--group G: the keys that give the text
# in layout group G).
type_ahead_entry() { # road text gap_ms [tool options...]
  local road=$1 text=$2 gap=$3
  shift 3
  local actions=() xy sym
  read -r -a xy <<<"${CONTROL_AT[Button1]}"
  case $road in
    click) actions+=("move:$APP_WID,$((xy[0] + _client_dx)),$((xy[1] + _client_dy))" click) ;;
    space) actions+=(key:space) ;;
    enter) actions+=(key:Return) ;;
    *) session_die "type_ahead: no road $road" ;;
  esac
  while read -r sym; do
    [ "$gap" -gt 0 ] && actions+=("pause:$gap")
    actions+=("key:$sym")
  done < <(keys_of_number "$text")
  [ "$gap" -gt 0 ] && actions+=("pause:$gap")
  actions+=(key:Return)
  windows_watch_start
  xtest_batch "$@" "${actions[@]}"
}

# The entry's dialog has come and gone, and the main window has the
# keyboard again.
_type_ahead_settled() {
  [ -n "$(windows_made_so_far "$APP_WID")" ] && no_box_open && _has_focus "$APP_WID"
}

# Waits until the entry's dialog has come and gone and the main window has
# the keyboard again. Fails (the keys did not all reach the dialog) when
# the dialog is still open after E2E_WAIT seconds, or an error box showed
# (a text that lost keys and is no number); either is closed.
type_ahead_done() {
  local settled=0
  poll _type_ahead_settled && settled=1
  windows_watch_stop
  close_open_boxes || settled=0
  [ "$settled" = 1 ]
}

# Each entry with the pause between its events, in milliseconds.
typed_ahead_entries=(-12 34 -5)
typed_ahead_pauses=(0 15 0)

# The entries by one road, each in its batch, then Oblicz shows all three.
entries_typed_ahead() { # road what [tool options...]
  local road=$1 what=$2
  shift 2
  app_start
  type_ahead_prepare "$road"
  local i
  for i in "${!typed_ahead_entries[@]}"; do
    if ! type_ahead_entry "$road" "${typed_ahead_entries[i]}" "${typed_ahead_pauses[i]}" "$@" || ! type_ahead_done; then
      expect_eq "$what: the entry ${typed_ahead_entries[i]} typed ahead" "entered" "keys lost"
    fi
  done
  shot "$road"
  type_ahead_back_to_the_first_layout
  press Button3
  expect_boxes "$what: ${typed_ahead_entries[*]}" -12 34 "5,67"
  expect_quiet "$what"
  app_kill
}

# Every road, the keys looked up in the layout that is active; with layouts
# given (as setxkbmap takes them), in the last of them, made the active one.
entries_typed_ahead_by_every_road() { # how [layouts]
  local road how=$1 layouts=${2:-} group
  for road in click space enter; do
    step "$road on Wprowadz dane and the entry right after it ($how)"
    if [ -n "$layouts" ]; then
      setxkbmap -layout "$layouts"
      group=$(($(tr -cd , <<<"$layouts" | wc -c)))
      xtest_batch lock:"$group"
      entries_typed_ahead "$road" "$road, $how" --group "$group"
    else
      entries_typed_ahead "$road" "$road, $how"
    fi
  done
  [ -z "$layouts" ] || setxkbmap -layout us
}

# Before the boxes are read (by keys of the first layout).
type_ahead_back_to_the_first_layout() { xtest_batch lock:0; }

# --- everything at once, try after try ----------------------------------------

# Each entry loses something different if a key goes astray: the minus, a
# digit, the key that opens its dialog, the Enter that closes it.
type_ahead_entries=(-7 25 3 -12 8)
type_ahead_expected=(-12 25 "3,4") # minimum, maximum, average (17 / 5)

# Tab three times to "Wprowadz dane", then every entry after the key that
# opens its dialog and ended by Enter, then Tab, Tab, Space for "Oblicz"
# (over "Koniec") and Tab round to Edit1.
type_ahead_keys() { # opener (space or Return)
  local entry
  printf '%s\n' Tab Tab Tab
  for entry in "${type_ahead_entries[@]}"; do
    printf '%s\n' "$1"
    keys_of_number "$entry"
    printf '%s\n' Return
  done
  printf '%s\n' Tab Tab space Tab
}

# A box's text, read by keys that queue behind the typed ones: the copy
# comes once the program has worked through everything typed before it.
# Where keys went astray, the copy may come from elsewhere, or not at all.
typed_ahead_box() {
  local text
  if text=$(copy_focused_box); then
    printf '%s' "${text%|}"
  else
    printf '(nothing copied)'
  fi
}

# Tries of each road, each in a program started afresh: what
# type_ahead_send types, then (once type_ahead_settle says the keys have
# all been handled, or what it found instead) the three boxes read by Tab
# from Edit1, and type_ahead_end_checks. The last lines say in how many
# tries keys were lost, per road.
type_ahead_tries() { # tries how road...
  local tries=$1 how=$2 road try failures_before box found
  shift 2
  declare -A lost_on=()
  for road in "$@"; do
    lost_on[$road]=0
    for ((try = 1; try <= tries; try++)); do
      step "$road, try $try of $tries: ${type_ahead_entries[*]}, each typed at once after the $road that opens its dialog, then Oblicz"
      failures_before=$_e2e_failures
      app_start
      type_ahead_send "$road" "$road, try $try"
      if found=$(type_ahead_settle); then
        box=$(typed_ahead_box)
      else
        box="($found)"
      fi
      expect_eq "$road, try $try: every entry: Edit1 (minimum)" "${type_ahead_expected[0]}" "$box"
      if [ "${box:0:1}" != "(" ]; then # else the focus is nowhere to read from
        keys Tab
        expect_eq "$road, try $try: every entry: Edit2 (maximum)" "${type_ahead_expected[1]}" "$(typed_ahead_box)"
        keys Tab
        expect_eq "$road, try $try: every entry: Edit3 (average)" "${type_ahead_expected[2]}" "$(typed_ahead_box)"
      fi
      shot "$road-$try"
      type_ahead_end_checks "$road, try $try"
      [ "$_e2e_failures" -eq "$failures_before" ] || lost_on[$road]=$((lost_on[$road] + 1))
      app_kill
    done
  done
  for road in "$@"; do
    echo "type-ahead by $road$how: keys lost in ${lost_on[$road]} of $tries tries"
  done
}
