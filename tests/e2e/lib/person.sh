# Drives min_max the way a person does: it waits for what a person would see
# (a window of a given title, the keyboard focus arriving in it), uses only
# the keyboard and the mouse (XTEST, through xdotool), and reads results back
# through the clipboard, as a person copying them out would.
# Sourced after session.sh, once session_start has run.
#
# Needs: E2E_PROGRAM (the min_max executable), E2E_ARTIFACTS (folder for
# screenshots and the program's output), E2E_NAME (prefix of those files).

E2E_WAIT=${E2E_WAIT:-20}          # seconds to wait for anything to appear or go
E2E_KEY_DELAY=${E2E_KEY_DELAY:-25} # milliseconds between synthetic key strokes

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
APP_WID=""
_e2e_run=0

# Centres of the controls in the client area, from the stored layout
# (left + width / 2, top + height / 2).
declare -A CONTROL_AT=(
  [Edit1]="124 58" [Edit2]="124 106" [Edit3]="124 154"
  [Button1]="232 76" [Button2]="232 140" [Button3]="232 108"
)

for _e2e_tool in xdotool xclip xwininfo xprop import; do
  command -v "$_e2e_tool" >/dev/null || session_die "$_e2e_tool is not installed (Debian: xdotool, xclip, x11-utils, imagemagick)"
done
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

shot() { # name
  import -window root "$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run")-$1.png" 2>/dev/null || true
}

keys() { xdotool key --delay "$E2E_KEY_DELAY" "$@"; }

type_text() { xdotool type --delay "$E2E_KEY_DELAY" -- "$1"; }

# Polls "$@" every 50 ms until it succeeds; fails after E2E_WAIT seconds.
poll() {
  local end=$((SECONDS + E2E_WAIT))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

_visible_window_named() { # exact title
  { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n1
}

# Prints the id of the visible window with exactly this title, once it is there.
wait_window() { # title
  local wid=""
  local end=$((SECONDS + E2E_WAIT))
  while [ -z "$wid" ]; do
    wid=$(_visible_window_named "$1")
    [ -n "$wid" ] && break
    [ "$SECONDS" -lt "$end" ] || die "no window \"$1\" appeared in $E2E_WAIT s"
    sleep 0.05
  done
  printf '%s\n' "$wid"
}

no_window_named() { [ -z "$(_visible_window_named "$1")" ]; }

_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# A person types only once the window has the keyboard.
wait_focus() { # wid what
  poll _has_focus "$1" || die "the keyboard focus did not go to ${2:-window $1} (it is on $(_focus_described))"
}

_focus_described() {
  local wid
  wid=$(xdotool getwindowfocus 2>/dev/null) || { echo nothing; return 0; }
  echo "$wid, \"$(xdotool getwindowname "$wid" 2>/dev/null || true)\" at $(frame_geometry "$wid" 2>/dev/null || echo '?')"
}

_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

wait_gone() { # wid what
  poll _gone "$1" || die "${2:-window $1} did not close"
}

app_alive() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# Starts the program and waits until its window is up and has the keyboard.
app_start() {
  _e2e_run=$((_e2e_run + 1))
  [ -z "$APP_PID" ] || die "app_start while the program still runs"
  local log
  log="$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run").log"
  session_spawn "$E2E_PROGRAM" </dev/null >"$log" 2>&1 &
  APP_PID=$!
  if ! APP_WID=$(wait_window Form1 2>/dev/null); then
    app_alive && die "the program runs but showed no window \"Form1\" in $E2E_WAIT s"
    die "the program ended before showing its window; its output: $(tail -n 20 "$log")"
  fi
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

click_at() { # wid x y (in the window's client area)
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

click_control() { # name
  local xy
  read -r -a xy <<<"${CONTROL_AT[$1]}"
  click_at "$APP_WID" "${xy[0]}" "${xy[1]}"
}

# The outer frame that the window manager put around a client window:
# prints "left top width height" (client geometry grown by _NET_FRAME_EXTENTS).
frame_geometry() { # wid
  local info x y w h ext l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^.*= *//p' | tr -d ' ')
  [ -n "$ext" ] || ext="0,0,0,0"
  IFS=, read -r l r t b <<<"$ext"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Clicks the close box on the title bar that openbox draws: the right-most
# button, centred 11 pixels in from the frame's right edge and in the middle
# of the title bar, in the theme pinned by openbox-rc.xml.
click_close_box() { # wid
  local g ext l r t b
  read -r -a g <<<"$(frame_geometry "$1")"
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^.*= *//p' | tr -d ' ')
  IFS=, read -r l r t b <<<"$ext"
  [ "${t:-0}" -gt 0 ] || die "window $1 has no title bar to click"
  xdotool mousemove "$((g[0] + g[2] - 11))" "$((g[1] + t / 2))" click 1
}

# --- the clipboard --------------------------------------------------------

_clip_marker=""

# Puts a fresh marker on the clipboard, so that a copy that follows can be
# told apart from whatever was there before.
clipboard_mark() {
  _clip_marker="<min_max e2e marker $BASHPID $RANDOM>"
  printf '%s' "$_clip_marker" | xclip -selection clipboard -i >/dev/null 2>&1
  poll _clip_is "$_clip_marker" || die "could not put a marker on the clipboard"
}

_clip_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
_clip_changed() {
  local now
  now=$(xclip -selection clipboard -o 2>/dev/null) || return 1
  [ "$now" != "$_clip_marker" ]
}

# Prints the clipboard once something other than the marker is on it.
clipboard_wait() {
  poll _clip_changed || die "nothing was copied to the clipboard"
  # Command substitution drops trailing newlines; keep them with a stopper.
  local text
  text=$(xclip -selection clipboard -o; printf x)
  printf '%s' "${text%x}"
}

# Reads the edit box that has the focus, leaving the focus there: copy all
# of it. An empty box copies nothing, so a stopper character goes in at its
# end first and comes off again afterwards; nothing typed into the boxes is
# ever read by the program.
read_focused_box() {
  clipboard_mark
  keys End bar ctrl+a ctrl+c
  local text
  text=$(clipboard_wait) || die "the focus is not in an edit box: Ctrl+C copied nothing"
  keys End BackSpace
  [ "${text: -1}" = "|" ] || die "the copy did not end in the stopper: $(printf '%q' "$text")"
  printf '%s' "${text%|}"
}

# Reads an edit box of the main window: click into it, copy all of it.
read_box() { # Edit1|Edit2|Edit3
  click_control "$1"
  read_focused_box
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

# "Wprowadz dane", the text, Enter; the program should then be waiting again.
enter_number() { # text
  click_control Button1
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
  local wid
  wid=$(wait_window min_max)
  wait_focus "$wid" "the error box"
  shot "${1:-error}"
  ERR_CAPTION=$(xdotool getwindowname "$wid")
  clipboard_mark
  keys ctrl+c
  ERR_COPY=$(clipboard_wait)
  keys Return
  wait_gone "$wid" "the error box"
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

# What a box asks of the window manager: a dialog's window type, to stay
# above the main window (transient for it), and a title bar with the close
# box only. openbox draws its minimize and maximize buttons whatever a
# window asks for, so the request is read: Motif hints with functions and
# decorations given (flags 3), neither of them allowing minimize (functions
# 0x8, decorations 0x20) or maximize (0x10, 0x40).
expect_close_box_only() { # wid what
  local type transient mwm mwm_flags mwm_functions mwm_decorations
  type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/^.*= *//p')
  expect_eq "$2 is a dialog to the window manager" _NET_WM_WINDOW_TYPE_DIALOG "${type%%,*}"
  transient=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/^.*window id # *//p')
  expect_eq "$2 stays above the main window" "$(printf '0x%x' "$APP_WID")" "$transient"
  mwm=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^.*= *//p' | tr -d ' ')
  IFS=, read -r mwm_flags mwm_functions mwm_decorations _ <<<"$mwm"
  expect_eq "$2 asks for functions and decorations of its own" 3 "$((mwm_flags & 3))"
  expect_eq "$2 asks for no minimize or maximize function" 0 "$((mwm_functions & 0x18))"
  expect_eq "$2 asks for no minimize or maximize button" 0 "$((mwm_decorations & 0x60))"
  expect_eq "$2 asks for a close box" 32 "$((mwm_functions & 0x20))"
}

expect_box() { # what Edit1|Edit2|Edit3 expected
  local text
  text=$(read_box "$2")
  expect_eq "$1" "$3" "$text"
}

expect_focused_box() { # what expected
  local text
  text=$(read_focused_box)
  expect_eq "$1" "$2" "$text"
}

# The program is still running and shows no dialog or error box.
expect_quiet() { # what
  local dlg err
  dlg=$(_visible_window_named "Wprowadz liczbe")
  err=$(_visible_window_named min_max)
  expect_true "$1: the program still runs" app_alive
  expect_eq "$1: no dialog or error box open" "" "$dlg$err"
}

# --- windows the program makes ------------------------------------------

_watch_pid=""
_watch_log=""

# Records, from now on, every window made on the screen (the X server's
# CreateNotify on the root window): a box shown however briefly leaves its
# trace there, where polling for its title could miss it. Needs xev.
windows_watch_start() {
  command -v xev >/dev/null || session_die "xev is not installed (Debian: x11-utils)"
  windows_watch_stop
  _watch_log=$(session_dir)/windows.$RANDOM.log
  session_spawn xev -root -event substructure -event property </dev/null >"$_watch_log" 2>&1 &
  _watch_pid=$!
  # Ready once it reports a change of our own on the root window.
  local marker=_MIN_MAX_E2E_WATCH_$RANDOM
  _watch_ready() {
    xprop -root -f "$1" 8s -set "$1" ready 2>/dev/null
    grep -q "($1)" "$_watch_log"
  }
  poll _watch_ready "$marker" || die "could not watch the windows made on the screen"
}

windows_watch_stop() {
  [ -n "$_watch_pid" ] || return 0
  kill -TERM "$_watch_pid" 2>/dev/null || true
  wait "$_watch_pid" 2>/dev/null || true
  _watch_pid=""
}
session_on_stop windows_watch_stop

# Prints the ids of the windows that the client owning window `wid` made
# since windows_watch_start (X gives each client its own range of ids).
windows_made_by() { # wid
  windows_watch_stop
  windows_made_so_far "$1"
}

# The same while the watch goes on.
windows_made_so_far() { # wid
  local base=$(($1 >> 21))
  local id
  for id in $(sed -n 's/^ *parent 0x[0-9a-f]*, window \(0x[0-9a-f]*\),.*/\1/p' "$_watch_log"); do
    (((id >> 21) == base)) && printf '%s\n' "$id"
  done
  return 0
}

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
