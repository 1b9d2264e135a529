# Drives min_max on Wayland the way a person does: it waits for what a person
# would see (a window of a given title with the keyboard focus, as sway
# reports them), types through a virtual keyboard (wtype), and reads results
# back through the clipboard (wl-clipboard), as a person copying them out
# would. Headless sway has no pointer, so everything goes by keys.
# Sourced after session.sh, once session_start has run.
#
# Needs: E2E_PROGRAM (the min_max executable), E2E_ARTIFACTS (folder for
# screenshots and the program's output), E2E_NAME (prefix of those files).

E2E_WAIT=${E2E_WAIT:-20}           # seconds to wait for anything to appear or go
E2E_KEY_DELAY=${E2E_KEY_DELAY:-25} # milliseconds between keys a person types

source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/expect.sh"

# A command that fails outside any check ends the script (set -e): say
# which one, so that such an end is never silent.
_e2e_where() { # the calls that led here, innermost first
  local i where=""
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do where+=" ${BASH_SOURCE[i]##*/}:${BASH_LINENO[i - 1]}"; done
  printf '%s' "${where# }"
}
set -E
trap '_e2e_status=$?; echo "FAIL: \"$BASH_COMMAND\" returned $_e2e_status at $(_e2e_where)" >&2' ERR

APP_PID=""
APP_ID=""  # sway's container id of the main window
_e2e_run=0

for _e2e_tool in wtype wl-copy wl-paste grim; do
  command -v "$_e2e_tool" >/dev/null || session_die "$_e2e_tool is not installed (Debian: wtype, wl-clipboard, grim)"
done
mkdir -p "$E2E_ARTIFACTS"
rm -f "$E2E_ARTIFACTS/$E2E_NAME"-*

# The program runs as the session's user, who may not reach the build tree:
# a copy of it under the same name (the name is the program's title).
_e2e_program=$(session_dir)/share/${E2E_PROGRAM##*/}
cp "$E2E_PROGRAM" "$_e2e_program"
chmod 755 "$_e2e_program"

step() { echo "--- $*"; }

die() {
  echo "FAIL: $*" >&2
  shot "fatal" || true
  exit 1
}

finish() {
  if [ "$_e2e_failures" -ne 0 ]; then
    echo "$_e2e_failures expectation(s) failed; screenshots and program output in $E2E_ARTIFACTS" >&2
    exit 1
  fi
  echo "all expectations met"
}

shot() { # name
  wl_run grim - >"$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run")-$1.png" 2>/dev/null || true
}

# Polls "$@" every 50 ms until it succeeds; fails after E2E_WAIT seconds.
poll() {
  local end=$((SECONDS + E2E_WAIT))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# --- the keyboard ---------------------------------------------------------

# One virtual keyboard stays on the seat for the whole session. Each wtype
# call brings a keyboard of its own and takes it away again when it ends;
# were that the seat's only one, the seat would lose and regain its keyboard
# each time, and the program the first keys after each regain.
_e2e_keyboard_pid=""
_has_keyboard() {
  wl_run swaymsg -t get_seats -r 2>/dev/null | jq -e 'any(.[]; .capabilities % 4 >= 2)' >/dev/null
}
session_spawn wtype -s 86400000 </dev/null >/dev/null 2>&1 &
_e2e_keyboard_pid=$!
session_on_stop 'kill -TERM "$_e2e_keyboard_pid" 2>/dev/null; wait "$_e2e_keyboard_pid" 2>/dev/null'
poll _has_keyboard || session_die "the virtual keyboard did not come up"

# wtype's arguments for xdotool-style key names: Tab, space, Return,
# ctrl+a, shift+Tab; with `delay` milliseconds between keys.
_wtype_keys() { # delay key...
  local delay=$1 first=1 k m key
  shift
  local parts mods
  _wtype_args=()
  for k in "$@"; do
    [ "$first" = 1 ] || [ "$delay" -eq 0 ] || _wtype_args+=(-s "$delay")
    first=0
    IFS=+ read -r -a parts <<<"$k"
    key=${parts[${#parts[@]} - 1]}
    mods=("${parts[@]:0:${#parts[@]}-1}")
    for m in "${mods[@]}"; do _wtype_args+=(-M "$m"); done
    _wtype_args+=(-k "$key")
    for m in "${mods[@]}"; do _wtype_args+=(-m "$m"); done
  done
}

# Keys at a person's pace.
keys() {
  _wtype_keys "$E2E_KEY_DELAY" "$@"
  wl_run wtype "${_wtype_args[@]}"
}

# Keys all at once, as fast as the keyboard sends them.
keys_at_once() {
  _wtype_keys 0 "$@"
  wl_run wtype "${_wtype_args[@]}"
}

type_text() { wl_run wtype -d "$E2E_KEY_DELAY" -- "$1"; }

# --- windows, as sway shows them -------------------------------------------

# The program's windows, one JSON object a line: sway's container id, the
# title, the app_id, whether it has the keyboard, whether it floats, the
# shell (xdg_shell for a native client), the place on the screen of the
# container (frame included) and the size of the client's own surface.
_views() {
  wl_run swaymsg -t get_tree -r |
    jq -c --argjson pid "${APP_PID:-0}" '.. | objects | select(.type? == "con" or .type? == "floating_con")
      | select(.pid? == $pid)
      | {id, name, app_id, focused, shell, floating: (.type == "floating_con"), rect, geometry,
         fullscreen: .fullscreen_mode}'
}

# The view with exactly this title, if there is one.
view_named() { # title
  _views | jq -c --arg name "$1" 'select(.name == $name)' | head -n1
}

view_id_named() { # title
  _views | jq -r --arg name "$1" 'select(.name == $name) | .id' | head -n1
}

no_window_named() { [ -z "$(view_id_named "$1")" ]; }

# The id of the program's window with this title, once it is there.
wait_window() { # title
  local id=""
  local end=$((SECONDS + E2E_WAIT))
  while :; do
    id=$(view_id_named "$1")
    [ -n "$id" ] && break
    [ "$SECONDS" -lt "$end" ] || die "no window \"$1\" appeared in $E2E_WAIT s (the program's windows: $(_views_described))"
    sleep 0.05
  done
  printf '%s\n' "$id"
}

_views_described() {
  local text
  text=$(_views 2>/dev/null | jq -r '"\"\(.name)\"" + (if .focused then " (focused)" else "" end)' | paste -sd, -)
  echo "${text:-none}"
}

_has_focus() { # id
  [ "$(_views | jq -r 'select(.focused) | .id')" = "$1" ]
}

# A person types only once the window has the keyboard.
wait_focus() { # id what
  poll _has_focus "$1" || die "the keyboard focus did not go to ${2:-window $1} (the program's windows: $(_views_described))"
}

_gone() { # id
  [ -z "$(_views | jq -r --argjson id "$1" 'select(.id == $id) | .id')" ]
}

wait_gone() { # id what
  poll _gone "$1" || die "${2:-window $1} did not close"
}

# Closes a window as the compositor does (the close request that a title
# bar's close box or a window switcher sends).
close_window() { # id
  wl_run swaymsg "[con_id=$1] kill" >/dev/null
}

# --- the program ----------------------------------------------------------

app_alive() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

app_log() { printf '%s\n' "$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"; }

# Starts the program and waits until its window is up and has the keyboard.
app_start() {
  _e2e_run=$((_e2e_run + 1))
  [ -z "$APP_PID" ] || die "app_start while the program still runs"
  local log
  log=$(app_log)
  session_spawn "$_e2e_program" </dev/null >"$log" 2>&1 &
  APP_PID=$!
  local end=$((SECONDS + E2E_WAIT))
  until APP_ID=$(view_id_named Form1) && [ -n "$APP_ID" ]; do
    if ! app_alive; then
      die "the program ended before showing its window; its output: $(tail -n 20 "$log")"
    fi
    [ "$SECONDS" -lt "$end" ] || die "the program runs but showed no window \"Form1\" in $E2E_WAIT s; its output: $(tail -n 20 "$log")"
    sleep 0.05
  done
  wait_focus "$APP_ID" "the main window Form1"
}

# Waits for the program to end by itself; its exit code goes to APP_RC.
APP_RC=""
app_wait_exit() {
  local pid=$APP_PID
  if ! poll _pid_gone "$pid"; then
    echo "the program did not end within $E2E_WAIT s" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  APP_RC=0
  wait "$pid" || APP_RC=$?
  APP_PID=""
  APP_ID=""
}

_pid_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]; }

# Ends a run that the test does not examine the end of.
app_kill() {
  [ -n "$APP_PID" ] || return 0
  kill -KILL "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  APP_ID=""
}
session_on_stop app_kill

# --- the clipboard --------------------------------------------------------

# Empties the clipboard, so that a copy that follows can be told apart from
# whatever was there before.
clipboard_clear() {
  wl_run wl-copy --clear
  poll _clip_empty || die "could not empty the clipboard"
}

_clip_empty() { ! wl_run wl-paste -n >/dev/null 2>&1; }

# Prints the clipboard once something is on it.
clipboard_wait() {
  poll _clip_full || die "nothing was copied to the clipboard"
  # Command substitution drops trailing newlines; keep them with a stopper.
  local text
  text=$(wl_run wl-paste -n; printf x)
  printf '%s' "${text%x}"
}

_clip_full() { wl_run wl-paste -n >/dev/null 2>&1; }

# Copies what the focused edit box holds, leaving the focus there: copy all
# of it. An empty box copies nothing, so a stopper character goes in at its
# end first and comes off again afterwards; nothing typed into the boxes is
# ever read by the program. Prints what was copied, the stopper still on;
# fails if nothing was.
copy_focused_box() {
  clipboard_clear
  keys End bar ctrl+a ctrl+c
  poll _clip_full || return 1
  local text
  text=$(wl_run wl-paste -n; printf x)
  keys End BackSpace
  printf '%s' "${text%x}"
}

# Reads the edit box that has the focus.
read_focused_box() {
  local text
  text=$(copy_focused_box) || die "the focus is not in an edit box: Ctrl+C copied nothing"
  [ "${text: -1}" = "|" ] || die "the copy did not end in the stopper: $(printf '%q' "$text")"
  printf '%s' "${text%|}"
}

expect_focused_box() { # what expected
  local text
  text=$(read_focused_box)
  expect_eq "$1" "$2" "$text"
}

# Reads the three boxes after "Oblicz" has been pressed by key: Tab from
# "Oblicz" goes round to Edit1, then Edit2 and Edit3; the focus ends in Edit3.
expect_boxes_after_oblicz() { # what minimum maximum average
  keys Tab
  expect_focused_box "$1: Edit1 (minimum)" "$2"
  keys Tab
  expect_focused_box "$1: Edit2 (maximum)" "$3"
  keys Tab
  expect_focused_box "$1: Edit3 (average)" "$4"
}

# --- the input dialog and the error box ---------------------------------

DLG_ID=""

# The dialog is open and has the keyboard.
wait_dialog() {
  DLG_ID=$(wait_window "Wprowadz liczbe")
  wait_focus "$DLG_ID" "the input dialog"
}

dialog_closed() {
  wait_gone "$DLG_ID" "the input dialog"
  DLG_ID=""
}

# With the focus on "Wprowadz dane": Space, the text, Enter; the program
# should then be waiting again, the focus back on the button.
enter_number() { # text
  keys space
  wait_dialog
  [ -n "$1" ] && type_text "$1"
  keys Return
  dialog_closed
  no_window_named min_max || die "entering $(printf '%q' "$1") showed an error box"
  wait_focus "$APP_ID" "the main window after the dialog"
}

ERR_COPY=""

# Waits for the error box, copies it with Ctrl+C as a person can, dismisses
# it with Enter and waits for the focus to return to the main window.
read_error_box() { # screenshot name
  local id
  id=$(wait_window min_max)
  wait_focus "$id" "the error box"
  shot "${1:-error}"
  clipboard_clear
  keys ctrl+c
  ERR_COPY=$(clipboard_wait)
  keys Return
  wait_gone "$id" "the error box"
  wait_focus "$APP_ID" "the main window after the error box"
}

# The error box (its title is the program's) shows exactly this message.
expect_error_box() { # what message [screenshot name]
  read_error_box "${3:-error}"
  if grep -Fxq -- "$2" <<<"$ERR_COPY"; then
    echo "ok   $1: error box text"
  else
    echo "FAIL $1: error box text"
    echo "       expected a line: $(printf '%q' "$2")"
    echo "       the box copied:  $(printf '%q' "$ERR_COPY")"
    _e2e_failures=$((_e2e_failures + 1))
  fi
  grep -Fxq -- "min_max" <<<"$ERR_COPY" ||
    expect_eq "$1: the box's copy names its caption" "a line min_max" "$(printf '%q' "$ERR_COPY")"
}

# The program is still running and shows no dialog or error box.
expect_quiet() { # what
  expect_true "$1: the program still runs" app_alive
  expect_eq "$1: the program's windows" '"Form1" (focused)' "$(_views_described)"
}

# --- windows the program makes ------------------------------------------

_watch_pid=""
_watch_log=""

# Records, from now on, every window that is made, closed or retitled (sway's
# window events): a box shown however briefly leaves its trace there, where
# polling for its title could miss it.
windows_watch_start() {
  windows_watch_stop
  _watch_log=$(session_dir)/windows.$RANDOM.log
  session_spawn swaymsg -r -m -t subscribe '["window", "tick"]' </dev/null >"$_watch_log" 2>&1 &
  _watch_pid=$!
  # sway answers a new subscription to ticks with a first tick.
  _watch_ready() { jq -e -n '[inputs | select(.first? == true)] | length > 0' "$_watch_log" >/dev/null 2>&1; }
  poll _watch_ready || die "could not watch the windows made on the screen"
}

windows_watch_stop() {
  [ -n "$_watch_pid" ] || return 0
  kill -TERM "$_watch_pid" 2>/dev/null || true
  wait "$_watch_pid" 2>/dev/null || true
  _watch_pid=""
}
session_on_stop windows_watch_stop

# The titles of the windows the program made since windows_watch_start, in
# the order they were made (sway titles a window after it makes it: the
# last title each had). Ends the watch, so that its record is complete.
windows_made() { # [pid]
  # sway sends its events in order: once a tick of ours is in the record,
  # so is every window event before it.
  local tick="min_max e2e sync $RANDOM"
  wl_run swaymsg -t send_tick "$tick" >/dev/null
  _watch_has_tick() { jq -e -n --arg t "$1" '[inputs | select(.payload? == $t)] | length > 0' "$_watch_log" >/dev/null 2>&1; }
  poll _watch_has_tick "$tick" || die "the window record did not catch up"
  windows_watch_stop
  { jq -c -n --argjson pid "${1:-${APP_PID:-0}}" \
      'inputs | select(.change? and .container.pid? == $pid) | {id: .container.id, change, name: .container.name}' \
      "$_watch_log" 2>/dev/null || true; } |
    jq -r -s 'group_by(.id) | map(select(any(.[]; .change == "new"))
      | (map(.name | select(. != null)) | last) // "(untitled)") | .[]'
}
