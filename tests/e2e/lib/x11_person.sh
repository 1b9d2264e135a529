# The person of person.sh on X11: keyboard and mouse through XTEST (xdotool),
# the clipboard through xclip, windows as the X server and the window
# manager show them. A person here clicks a control to get to it.
# Sourced after session.sh, once session_start has run.
#
# Needs: E2E_PROGRAM (the min_max executable), E2E_ARTIFACTS (folder for
# screenshots and the program's output), E2E_NAME (prefix of those files).

for _e2e_tool in xdotool xclip xwininfo xprop xev import; do
  command -v "$_e2e_tool" >/dev/null || session_die "$_e2e_tool is not installed (Debian: xdotool, xclip, x11-utils, imagemagick)"
done
source "$(dirname "${BASH_SOURCE[0]}")/person.sh"

shot() { # name
  import -window root "$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run")-$1.png" 2>/dev/null || true
}

keys() { xdotool key --delay "$E2E_KEY_DELAY" "$@"; }

keys_at_once() { xdotool key --delay 0 "$@"; }

type_text() { xdotool type --delay "$E2E_KEY_DELAY" -- "$1"; }

_app_spawn() { session_spawn "$E2E_PROGRAM" </dev/null >"$1" 2>&1; }

# --- windows ----------------------------------------------------------------

_visible_window_named() { # exact title
  { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n1
}

window_named() { _visible_window_named "$1"; }

window_title() { xdotool getwindowname "$1"; }

_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

_focus_described() {
  local wid
  wid=$(xdotool getwindowfocus 2>/dev/null) || { echo "the keyboard is on nothing"; return 0; }
  echo "the keyboard is on $wid, \"$(xdotool getwindowname "$wid" 2>/dev/null || true)\" at $(frame_geometry "$wid" 2>/dev/null || echo '?')"
}

_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

click_at() { # wid x y (in the window's client area)
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Where the client area lies in the main window's X window: at its origin
# here, where the window manager draws the frame outside it.
_client_dx=0 _client_dy=0

click_control() { # name
  local xy
  read -r -a xy <<<"${CONTROL_AT[$1]}"
  click_at "$APP_WID" "$((xy[0] + _client_dx))" "$((xy[1] + _client_dy))"
}

focus_control() { # name
  click_control "$1"
  focus_is "$1"
}

press() { focus_control "$1"; }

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

# Where openbox draws the close box on a window's title bar: the right-most
# button, centred 11 pixels in from the frame's right edge and in the middle
# of the title bar, in the theme pinned by openbox-rc.xml. Prints the
# screen point; fails for a window without a title bar.
close_box_point() { # wid
  local g ext l r t b
  read -r -a g <<<"$(frame_geometry "$1")" || return 1
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.*= *//p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
  [ "${t:-0}" -gt 0 ] || return 1
  echo "$((g[0] + g[2] - 11)) $((g[1] + t / 2))"
}

click_close_box() { # wid
  local xy
  read -r -a xy <<<"$(close_box_point "$1")" || die "window $1 has no title bar to click"
  [ ${#xy[@]} -eq 2 ] || die "window $1 has no title bar to click"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click 1
}

# The input dialog closed as the window system closes a window, by its
# close box.
close_dialog() { click_close_box "$DLG_WID"; }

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
_clip_read() { xclip -selection clipboard -o; }

# --- the input dialog and the error box ---------------------------------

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

# No dialog or error box of the program is open.
no_box_open() { no_window_named "Wprowadz liczbe" && no_window_named min_max; }

# Closes the program's dialog (by Escape) and error box (by Enter) where
# they are open; fails if an error box was.
close_open_boxes() {
  local dlg err
  dlg=$(_visible_window_named "Wprowadz liczbe")
  if [ -n "$dlg" ]; then
    xdotool key --window "$dlg" Escape || true
    poll no_window_named "Wprowadz liczbe" || true
  fi
  err=$(_visible_window_named min_max)
  [ -n "$err" ] || return 0
  xdotool windowactivate --sync "$err" key Return 2>/dev/null || true
  poll no_window_named min_max || true
  return 1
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

# The X server's CreateNotify on the root window, through xev.
_watch_spawn() { session_spawn xev -root -event substructure -event property </dev/null >"$1" 2>&1; }

# Ready once it reports a change of our own on the root window.
_watch_ready() { # log
  local marker=_MIN_MAX_E2E_WATCH_$BASHPID
  xprop -root -f "$marker" 8s -set "$marker" ready 2>/dev/null
  grep -q "($marker)" "$1"
}

# Prints the ids of the windows that the client owning window `wid` made
# since windows_watch_start (X gives each client its own range of ids),
# while the watch goes on.
windows_made_so_far() { # wid
  local base=$(($1 >> 21))
  local id
  for id in $(sed -n 's/^ *parent 0x[0-9a-f]*, window \(0x[0-9a-f]*\),.*/\1/p' "$_watch_log"); do
    (((id >> 21) == base)) && printf '%s\n' "$id"
  done
  return 0
}

# What tells the program's windows from others: X gives each client its
# own range of window ids, so the id of any window of its own.
app_owner() { printf '%s\n' "$APP_WID"; }

# Ends the watch and prints the ids of the windows the program made since
# windows_watch_start, a line each.
windows_made() { # [owner]
  windows_watch_stop
  windows_made_so_far "${1:-$APP_WID}"
}
