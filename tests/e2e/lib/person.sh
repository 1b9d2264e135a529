# A person in front of min_max, whatever the window system: waits for what a
# person would see (a window of a given title, the keyboard focus arriving
# in it), types and reads results back through the clipboard, as a person
# copying them out would. What a window system does its own way comes from
# its primitives, which the window system's person file defines and which
# this file calls:
#
#   keys KEY...             keys at a person's pace (xdotool's names: Tab,
#                           space, Return, ctrl+a, shift+Tab)
#   keys_at_once KEY...     the same, as fast as the keyboard sends them
#   type_text TEXT          text at a person's pace
#   focus_control NAME      the keyboard to an edit box of the main window
#                           (Edit1..Edit3) as a person there gets it there
#                           (on X11 a click, which on a button presses it)
#   press NAME              a button of the main window (Button1..Button3)
#                           pressed as a person there presses it
#   close_dialog            the input dialog closed as the window system
#                           closes a window (its close box, the compositor)
#   window_named TITLE      the id of the program's window with that title
#   window_title ID         a window's title
#   _has_focus ID, _gone ID
#   _focus_described        where the keyboard is, for a failure's message
#   _app_spawn LOG &        the program, started in the background
#   app_owner               what tells the program's windows from others
#   clipboard_mark, _clip_changed, _clip_read
#                           a mark that a copy that follows replaces, whether
#                           one has, what it is
#   _watch_spawn LOG &, _watch_ready LOG
#                           a record of the windows made, and when it has
#                           begun
#   windows_made [OWNER]    ends the record; a line for each window the
#                           program made meanwhile
#   shot NAME               a screenshot
#   expect_quiet WHAT       no dialog or error box open, the program running
#
# Sourced by the window system's person file, once its session has started.
# Needs: E2E_PROGRAM (the min_max executable), E2E_ARTIFACTS (folder for
# screenshots and the program's output), E2E_NAME (prefix of those files).

E2E_WAIT=${E2E_WAIT:-20}           # seconds to wait for anything to appear or go
E2E_KEY_DELAY=${E2E_KEY_DELAY:-25} # milliseconds between keys a person types

source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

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
APP_WID="" # the main window's id on the window system
_e2e_run=0

# Centres of the controls in the client area, from the stored layout
# (left + width / 2, top + height / 2).
declare -A CONTROL_AT=(
  [Edit1]="124 58" [Edit2]="124 106" [Edit3]="124 154"
  [Button1]="232 76" [Button2]="232 140" [Button3]="232 108"
)
# The tab order of the main window.
TAB_ORDER=(Edit1 Edit2 Edit3 Button1 Button2 Button3)

mkdir -p "$E2E_ARTIFACTS"
rm -f "$E2E_ARTIFACTS/$E2E_NAME"-*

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

# Polls "$@" every 50 ms until it succeeds; fails after E2E_WAIT seconds.
poll() {
  local end=$((SECONDS + E2E_WAIT))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# --- windows ----------------------------------------------------------------

no_window_named() { [ -z "$(window_named "$1")" ]; }

# Prints the id of the program's window with exactly this title, once it is there.
wait_window() { # title
  local id=""
  local end=$((SECONDS + E2E_WAIT))
  while :; do
    id=$(window_named "$1")
    [ -n "$id" ] && break
    [ "$SECONDS" -lt "$end" ] || die "no window \"$1\" appeared in $E2E_WAIT s ($(_focus_described))"
    sleep 0.05
  done
  printf '%s\n' "$id"
}

# A person types only once the window has the keyboard.
wait_focus() { # id what
  poll _has_focus "$1" || die "the keyboard focus did not go to ${2:-window $1} ($(_focus_described))"
}

wait_gone() { # id what
  poll _gone "$1" || die "${2:-window $1} did not close"
}

# --- the program ----------------------------------------------------------

app_alive() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# Where the output of the program's current run goes.
app_log() { printf '%s\n' "$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"; }

# Starts the program and waits until its window is up and has the keyboard.
app_start() {
  _e2e_run=$((_e2e_run + 1))
  [ -z "$APP_PID" ] || die "app_start while the program still runs"
  local log
  log=$(app_log)
  _app_spawn "$log" &
  APP_PID=$!
  local end=$((SECONDS + E2E_WAIT))
  until APP_WID=$(window_named Form1) && [ -n "$APP_WID" ]; do
    app_alive || die "the program ended before showing its window; its output: $(tail -n 20 "$log")"
    [ "$SECONDS" -lt "$end" ] || die "the program runs but showed no window \"Form1\" in $E2E_WAIT s; its output: $(tail -n 20 "$log")"
    sleep 0.05
  done
  MAIN_FOCUS=Edit1
  wait_focus "$APP_WID" "the main window Form1"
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
  APP_WID=""
}

_pid_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]; }

# Ends a run that the test does not examine the end of.
app_kill() {
  [ -n "$APP_PID" ] || return 0
  kill -KILL "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  APP_WID=""
}
session_on_stop app_kill

# The control of the main window that the keys sent so far have put the
# keyboard on, for a window system where a person moves it by Tab alone:
# app_start puts it on Edit1, focus_control and press move it, a box that
# closes gives it back where it was; a scenario that walks by keys of its
# own says where it has put it.
MAIN_FOCUS=Edit1
focus_is() { MAIN_FOCUS=$1; }

# --- the clipboard --------------------------------------------------------

# Prints the clipboard once something has replaced the mark on it.
clipboard_wait() {
  poll _clip_changed || die "nothing was copied to the clipboard"
  # Command substitution drops trailing newlines; keep them with a stopper.
  local text
  text=$(_clip_read; printf x)
  printf '%s' "${text%x}"
}

# Copies what the focused edit box holds, leaving the focus there: copy all
# of it. An empty box copies nothing, so a stopper character goes in at its
# end first and comes off again afterwards; nothing typed into the boxes is
# ever read by the program. Prints what was copied, the stopper still on;
# fails if nothing was.
copy_focused_box() {
  clipboard_mark
  keys End bar ctrl+a ctrl+c
  poll _clip_changed || return 1
  local text
  text=$(_clip_read; printf x)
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

# Reads an edit box of the main window, getting there as a person does.
# Not in a subshell: where the keyboard went is kept (focus_control).
read_box() { # Edit1|Edit2|Edit3 variable
  focus_control "$1"
  local _read_box_text
  _read_box_text=$(read_focused_box)
  printf -v "$2" '%s' "$_read_box_text"
}

expect_focused_box() { # what expected
  local text
  text=$(read_focused_box)
  expect_eq "$1" "$2" "$text"
}

expect_box() { # what Edit1|Edit2|Edit3 expected
  local text
  read_box "$2" text
  expect_eq "$1" "$3" "$text"
}

# The three boxes, minimum, maximum and average, as "Oblicz" fills them.
expect_boxes() { # what minimum maximum average
  expect_box "$1: Edit1 (minimum)" Edit1 "$2"
  expect_box "$1: Edit2 (maximum)" Edit2 "$3"
  expect_box "$1: Edit3 (average)" Edit3 "$4"
}

# Text typed over what a box of the main window holds.
type_into() { # Edit1|Edit2|Edit3 text
  focus_control "$1"
  keys ctrl+a
  type_text "$2"
}

# --- the input dialog and the error box ---------------------------------

DLG_WID=""

# The dialog is open and its edit box has the keyboard.
wait_dialog() {
  DLG_WID=$(wait_window "Wprowadz liczbe")
  wait_focus "$DLG_WID" "the input dialog"
}

dialog_closed() {
  wait_gone "$DLG_WID" "the input dialog"
  DLG_WID=""
}

# "Wprowadz dane", the text, Enter; the program should then be waiting
# again, the keyboard back on the button.
enter_number() { # text
  press Button1
  wait_dialog
  [ -n "$1" ] && type_text "$1"
  keys Return
  dialog_closed
  no_window_named min_max || die "entering $(printf '%q' "$1") showed an error box"
  wait_focus "$APP_WID" "the main window after the dialog"
}

ERR_CAPTION=""
ERR_COPY=""

# Waits for the error box, copies it with Ctrl+C as a person can, dismisses
# it with Enter and waits for the focus to return to the main window.
read_error_box() { # screenshot name
  local id
  id=$(wait_window min_max)
  wait_focus "$id" "the error box"
  shot "${1:-error}"
  ERR_CAPTION=$(window_title "$id")
  clipboard_mark
  keys ctrl+c
  ERR_COPY=$(clipboard_wait)
  keys Return
  wait_gone "$id" "the error box"
  wait_focus "$APP_WID" "the main window after the error box"
}

# The error box shows exactly this message, captioned with the title.
expect_error_box() { # what message [screenshot name]
  read_error_box "${3:-error}"
  expect_eq "$1: error box caption" "min_max" "$ERR_CAPTION"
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

# --- windows the program makes ------------------------------------------

_watch_pid=""
_watch_log=""

# Records, from now on, every window that is made on the screen: a box
# shown however briefly leaves its trace there, where polling for its
# title could miss it.
windows_watch_start() {
  windows_watch_stop
  _watch_log=$(session_dir)/windows.$RANDOM.log
  _watch_spawn "$_watch_log" &
  _watch_pid=$!
  poll _watch_ready "$_watch_log" || die "could not watch the windows made on the screen"
}

windows_watch_stop() {
  [ -n "$_watch_pid" ] || return 0
  kill -TERM "$_watch_pid" 2>/dev/null || true
  wait "$_watch_pid" 2>/dev/null || true
  _watch_pid=""
}
session_on_stop windows_watch_stop

# --- a machine with every core busy -----------------------------------------

_busy_pids=()

# One busy loop per core, each ending by itself after `seconds` at the
# latest (a run that is killed leaves nothing spinning for long).
all_cores_busy_start() { # seconds
  all_cores_busy_stop
  local i
  for ((i = 0; i < $(nproc); i++)); do
    session_spawn timeout "$1" sh -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
    _busy_pids+=($!)
  done
}

all_cores_busy_stop() {
  local pid
  for pid in "${_busy_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${_busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  _busy_pids=()
}
session_on_stop all_cores_busy_stop
