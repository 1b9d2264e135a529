# The person of the Linux end-to-end tests (tests/e2e/lib/x11_person.sh) in
# front of min_max.exe under Wine: the same keyboard, mouse and clipboard
# through XTEST, with what differs on Windows put back in its place. Wine
# draws the frames and title bars itself, so the close box is where the
# window says it is; the error box is the system's message box, whose text
# Wine's box does not copy on Ctrl+C, so the probe reads it as a screen
# reader would. Sourced after wine_session_start (tests/wine/lib/session.sh)
# and x11_person.sh.
#
# Needs: E2E_PROGRAM (min_max.exe), E2E_PROBE (probe.exe), and what
# x11_person.sh needs.

[ -f "$E2E_PROBE" ] || session_die "no probe at $E2E_PROBE"

# The program that app_start starts from now on. Its title, the caption of
# every error box and the text of its task-bar button, is its file name up
# to the first dot with the first character kept and the rest lowered.
use_program() { # path
  E2E_PROGRAM=$1
  APP_EXE=$(basename "$E2E_PROGRAM")
  APP_TITLE=${APP_EXE%%.*}
  APP_TITLE=${APP_TITLE:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${APP_TITLE:1}")
}
use_program "$E2E_PROGRAM"

# On a busy machine Wine now and then ends a program that it was to start
# with 1 before the program has run at all, silently. The probe's own
# failures always say why ("probe: ..."), so a question that only reads
# and failed without a word is asked again; one that sends something is
# never repeated.
probe() {
  local err status attempt
  err="$(session_dir)/probe-$BASHPID.err"
  for attempt in 1 2 3; do
    status=0
    "$WINE64" "$E2E_PROBE" "$@" </dev/null 2>"$err" || status=$?
    [ "$status" -ne 0 ] && [ ! -s "$err" ] && _probe_only_reads "$1" || break
    echo "note: Wine ended the probe ($1) with $status before it ran; asking again" >&2
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}

_probe_only_reads() { # command
  case $1 in find | wait | gone | info | children | focus | box | closebox | version | icons | memory | regvalue | workarea) return 0 ;; *) return 1 ;; esac
}

# One fact of `probe info` or `probe focus`: fact KEY < output.
fact() { sed -n "s/^$1=//p"; }

APP_HWND=""

# Starts min_max.exe and waits until its window is up and has the keyboard;
# notes where its client area lies in its X window, for clicks: the X
# window is the whole Windows window, frame and title bar included.
app_start() {
  _e2e_run=$((_e2e_run + 1))
  [ -z "$APP_PID" ] || die "app_start while the program still runs"
  local log info window origin attempt state status
  log=$(app_log)
  for attempt in 1 2; do
    wine_spawn "$E2E_PROGRAM" >"$log" 2>&1 &
    APP_PID=$!
    _wait_main_window && break
    if ! _pid_gone "$APP_PID"; then
      state="it still runs"
    else
      status=0
      wait "$APP_PID" 2>/dev/null || status=$?
      state="it ended with $status"
      # Ended with 1 before it made a window and without a word: Wine's
      # doing (see probe above); the program says why it ends.
      if [ "$attempt" = 1 ] && [ "$state" = "it ended with 1" ] && [ ! -s "$log" ]; then
        echo "note: Wine ended $APP_EXE with 1 before it ran; starting it again" >&2
        APP_PID=""
        continue
      fi
    fi
    die "no window \"Form1\" of $APP_EXE in $E2E_WAIT s ($state); its output: $(tail -n 20 "$log")"
  done
  APP_WID=$(wait_window Form1)
  _wait_start_focus
  info=$(probe info "$APP_HWND")
  read -r -a window <<<"$(fact window <<<"$info")"
  read -r -a origin <<<"$(fact client_origin <<<"$info")"
  _client_dx=$((origin[0] - window[0]))
  _client_dy=$((origin[1] - window[1]))
}

# Waits until the program shows Form1 (its handle in APP_HWND), or ends, or
# E2E_WAIT seconds have gone.
_wait_main_window() {
  local end=$((SECONDS + E2E_WAIT))
  while :; do
    APP_HWND=$(probe wait --exe "$APP_EXE" --title Form1 --timeout 1000 2>/dev/null) && return 0
    ! _pid_gone "$APP_PID" && [ "$SECONDS" -lt "$end" ] || return 1
  done
}

# On a busy machine Wine now and then makes the new window the active one
# without openbox giving it the X keyboard focus: Windows' part of the start
# is done, the window manager's is not. The window is then activated through
# the window manager, as a task bar would, and the start goes on; a window
# that Windows itself did not make active still fails here.
_wait_start_focus() {
  local end=$((SECONDS + 5))
  until _has_focus "$APP_WID"; do
    if [ "$SECONDS" -ge "$end" ]; then
      if [ "$(probe focus "$APP_HWND" | fact active)" = "$APP_HWND" ]; then
        echo "note: Form1 is active but openbox gave it no keyboard focus; activating it through openbox" >&2
        xdotool windowactivate "$APP_WID" 2>/dev/null || true
      fi
      break
    fi
    sleep 0.05
  done
  wait_focus "$APP_WID" "the main window Form1"
}

# The controls by their places in the stored layout.
declare -A NAME_AT=(
  [88,48]=Edit1 [88,96]=Edit2 [88,144]=Edit3 [176,64]=Button1 [176,128]=Button2 [176,96]=Button3
)
# Which control of the main window has the keyboard now.
focused() {
  local hwnd place
  hwnd=$(probe focus "$APP_HWND" | fact focus)
  place=$(probe children "$APP_HWND" | awk -v h="$hwnd" '$1 == h { print $4 "," $5 }')
  [ -n "$place" ] && [ -n "${NAME_AT[$place]:-}" ] && { printf '%s\n' "${NAME_AT[$place]}"; return 0; }
  printf '%s\n' "${hwnd:-nothing}"
}

# Where Wine's caption buttons put a window's close box, the right-most,
# a title bar high (the X window is the whole Windows window): close
# enough for a click, without asking the window.
close_box_point() { # wid
  local g
  read -r -a g <<<"$(frame_geometry "$1")" || return 1
  echo "$((g[0] + g[2] - 14)) $((g[1] + 12))"
}

# Clicks the close box of the visible window with this title, where the
# window itself answers HTCLOSE.
click_close_box_of() { # title
  local hwnd xy
  hwnd=$(probe wait --exe "$APP_EXE" --title "$1" --timeout 5000) || die "no window \"$1\" to close"
  read -r -a xy <<<"$(probe closebox "$hwnd")"
  [ ${#xy[@]} -eq 2 ] || die "window \"$1\" shows no close box"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click 1
}

close_dialog() { click_close_box_of "Wprowadz liczbe"; }

ERR_TEXT="" ERR_SHOWN="" ERR_BUTTONS="" ERR_ICON="" ERR_MAIN_ENABLED=""

# The X window that shows a Windows window: the visible one of the same
# title, the one with the same rectangle if there are several. (The hidden
# application window that carries the task-bar text has a mapped 1x1 X
# window of the same title.)
x_window_of() { # hwnd
  local info title rect wid geometry size fallback=""
  info=$(probe info "$1")
  title=$(fact text <<<"$info")
  rect=$(fact window <<<"$info")
  for wid in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true); do
    geometry=$(frame_geometry "$wid")
    if [ "$geometry" = "$rect" ]; then
      printf '%s\n' "$wid"
      return 0
    fi
    read -r -a size <<<"$geometry"
    [ "${size[2]:-1}" -gt 1 ] && [ "${size[3]:-1}" -gt 1 ] && fallback=$wid
  done
  [ -n "$fallback" ] || return 1
  printf '%s\n' "$fallback"
}

read_error_box() { # screenshot name
  local wid hwnd facts
  hwnd=$(probe wait --exe "$APP_EXE" --class '#32770' --title "$APP_TITLE" --timeout $((E2E_WAIT * 1000))) ||
    die "no error box \"$APP_TITLE\" appeared in $E2E_WAIT s"
  wid=$(poll x_window_of "$hwnd") || die "the error box has no X window"
  wait_focus "$wid" "the error box"
  shot "${1:-error}"
  facts=$(probe box "$hwnd")
  ERR_CAPTION=$(fact caption <<<"$facts")
  ERR_SHOWN=$(fact text <<<"$facts")
  # What a person reads: the message, whose long word the box shows cut
  # into lines (the probe writes a line break as \r\n).
  ERR_TEXT=${ERR_SHOWN//\\r\\n/}
  ERR_BUTTONS=$(fact buttons <<<"$facts")
  ERR_ICON=$(fact icon <<<"$facts")
  ERR_MAIN_ENABLED=$(probe info "$APP_HWND" | fact enabled)
  keys Return
  wait_gone "$wid" "the error box"
  wait_focus "$APP_WID" "the main window after the error box"
}

# The system's message box with exactly this message: the title as caption,
# the stop icon, OK alone, the main window disabled meanwhile.
expect_error_box() { # what message [screenshot name]
  read_error_box "${3:-error}"
  expect_eq "$1: error box caption" "$APP_TITLE" "$ERR_CAPTION"
  expect_eq "$1: error box text" "$2" "$ERR_TEXT"
  expect_eq "$1: error box buttons" "OK" "$ERR_BUTTONS"
  expect_eq "$1: error box icon" 1 "$ERR_ICON"
  expect_eq "$1: the main window takes no input while the box shows" 0 "$ERR_MAIN_ENABLED"
}

# The program's modal boxes on the screen, a handle a line: its error boxes
# (the system's message box) and its input dialogs (a window of the
# platform layer's dialog class).
open_boxes() {
  probe find --exe "$APP_EXE" --class '#32770' --visible
  probe find --exe "$APP_EXE" --class vcl.Dialog --visible
}

no_box_open() { [ -z "$(open_boxes)" ]; }

# Closes the program's dialog and error box where they are open, as their
# close boxes would (the dialog then shows its error box); fails if an
# error box was.
close_open_boxes() {
  local i box error_box=0
  for ((i = 0; i < 3; i++)); do
    no_box_open && break
    [ -n "$(probe find --exe "$APP_EXE" --class '#32770' --visible)" ] && error_box=1
    for box in $(open_boxes); do probe close "$box" >/dev/null || true; done
    poll no_box_open || true
  done
  [ "$error_box" = 0 ]
}

# The program is still running and shows no dialog or error box.
expect_quiet() { # what
  expect_true "$1: the program still runs" app_alive
  expect_eq "$1: no dialog or error box open" "" "$(open_boxes)"
}

# Watches, while the program ends, for any box of its own showing up that
# was not open when the watch began.
_box_watch_pid=""
box_watch_start() {
  local dir
  dir=$(session_dir)
  open_boxes >"$dir/boxes-before"
  : >"$dir/boxes"
  (
    while :; do
      open_boxes >>"$dir/boxes" 2>/dev/null || true
      sleep 0.1
    done
  ) &
  _box_watch_pid=$!
}

boxes_seen() { # prints the new boxes the watch saw, and stops it
  kill "$_box_watch_pid" 2>/dev/null || true
  wait "$_box_watch_pid" 2>/dev/null || true
  _box_watch_pid=""
  sort -u "$(session_dir)/boxes" | grep -v -x -F -f "$(session_dir)/boxes-before" || true
}

# No dialog box of the program with this title is showing (the application
# window's 1x1 X window carries the title too, and does not count).
no_window_named() { # title
  [ -z "$(probe find --exe "$APP_EXE" --class '#32770' --title "$1" --visible)" ]
}
