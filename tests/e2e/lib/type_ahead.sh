# Entries typed ahead: the road that opens the input dialog ("Wprowadz dane"
# clicked, or Space or Enter on it) and the number and Enter sent in one
# XTEST batch, before the program can have shown the dialog, let alone
# before the window manager has given it the keyboard.
# Sourced after person.sh; needs E2E_XTEST_BATCH (tools/xtest_batch.cpp).

[ -n "${E2E_XTEST_BATCH:-}" ] && [ -x "$E2E_XTEST_BATCH" ] ||
  session_die "E2E_XTEST_BATCH names no XTEST batch tool (built from tests/e2e/tools/xtest_batch.cpp)"

# The keysyms of a number's characters.
_type_ahead_keysyms() { # text
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    case $c in
      -) printf 'minus\n' ;;
      [0-9]) printf '%s\n' "$c" ;;
      *) session_die "type_ahead: no keysym for $(printf '%q' "$c")" ;;
    esac
  done
}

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
    click) actions+=("move:$APP_WID,${xy[0]},${xy[1]}" click) ;;
    space) actions+=(key:space) ;;
    enter) actions+=(key:Return) ;;
    *) session_die "type_ahead: no road $road" ;;
  esac
  while read -r sym; do
    [ "$gap" -gt 0 ] && actions+=("pause:$gap")
    actions+=("key:$sym")
  done < <(_type_ahead_keysyms "$text")
  [ "$gap" -gt 0 ] && actions+=("pause:$gap")
  actions+=(key:Return)
  windows_watch_start
  "$E2E_XTEST_BATCH" "$@" "${actions[@]}"
}

_type_ahead_settled() {
  [ -n "$(windows_made_so_far "$APP_WID")" ] && no_window_named "Wprowadz liczbe" && _has_focus "$APP_WID"
}

# Waits until the entry's dialog has come and gone and the main window has
# the keyboard again. Fails (the keys did not all reach the dialog) when
# the dialog is still open after E2E_WAIT seconds, or an error box showed
# (a text that lost keys and is no number); either is closed.
type_ahead_done() {
  local settled=0
  poll _type_ahead_settled && settled=1
  windows_watch_stop
  if [ "$settled" = 0 ]; then
    local dlg
    dlg=$(_visible_window_named "Wprowadz liczbe")
    [ -n "$dlg" ] && { xdotool key --window "$dlg" Escape || true; }
    poll no_window_named "Wprowadz liczbe" || true
  fi
  local err
  err=$(_visible_window_named min_max)
  if [ -n "$err" ]; then
    settled=0
    xdotool windowactivate --sync "$err" key Return 2>/dev/null || true
    poll no_window_named min_max || true
  fi
  [ "$settled" = 1 ]
}
