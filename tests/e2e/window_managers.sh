#!/usr/bin/env bash
# The start as a person sees it under one window manager: the outer frame
# 400 x 235 at 71,186 once the window manager has told its frame extents
# (fluxbox tells them only after the window is mapped) and from then on,
# the title, the keyboard in Edit1; what the input dialog asks of the window
# manager; Koniec ending the program with 0.
# Usage: window_managers.sh <min_max> <artifacts folder> <window manager>
#   window manager: openbox, fluxbox, xfwm4, icewm or metacity
set -euo pipefail
wm=${3:?usage: $0 <min_max> <artifacts folder> <window manager>}
E2E_NAME=window_managers_$wm E2E_SESSION_OPTIONS=(--wm "$wm")
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

expected_frame="71 186 400 235"

# The window the window manager reparented the client into, as a child of
# the root window: what it draws as the frame.
top_level_of() { # wid
  local w=$1 parent root
  root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  while :; do
    parent=$(xwininfo -tree -id "$w" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] && [ "$parent" != "$root" ] || break
    w=$parent
  done
  printf '%s\n' "$w"
}

# A window's place and size on screen with its X border (fluxbox draws its
# frame's outline as one): "left top width height".
window_geometry() { # wid
  local info x y w h bw
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  bw=$(sed -n 's/^ *Border width: *//p' <<<"$info")
  echo "$x $y $((w + 2 * bw)) $((h + 2 * bw))"
}

has_frame_extents() { xprop -id "$APP_WID" _NET_FRAME_EXTENTS | grep -q =; }

# The frame as a person sees it stays the same for a second (20 looks): a
# refit still under way shows in that time.
_last_frame=""
frame_settled() {
  local i now
  _last_frame=$(frame_geometry "$APP_WID")
  for ((i = 0; i < 20; i++)); do
    sleep 0.05
    now=$(frame_geometry "$APP_WID")
    [ "$now" = "$_last_frame" ] || { _last_frame=$now; return 1; }
  done
}

frame_is_expected() { _last_frame=$(frame_geometry "$APP_WID"); [ "$_last_frame" = "$expected_frame" ]; }

step "$wm: the window as it opens"
app_start
shot opened
expect_eq "title bar" "Form1" "$(xdotool getwindowname "$APP_WID")"
poll has_frame_extents || die "$wm told no frame extents in $E2E_WAIT s"
# Wait for the right frame, or, if it never comes, for the frame to settle,
# so that the failure shows where the window ended up.
poll frame_is_expected || poll frame_settled || true
expect_eq "outer frame left top width height (client + frame extents)" "$expected_frame" "$_last_frame"
expect_true "the frame stays as it is" frame_settled
expect_eq "the frame after a second" "$expected_frame" "$_last_frame"
frame=$(top_level_of "$APP_WID")
echo "     $wm: client $(window_geometry "$APP_WID"), frame extents" \
  "$(xprop -id "$APP_WID" _NET_FRAME_EXTENTS | sed -n 's/^.*= *//p'), frame window $(window_geometry "$frame")"
expect_eq "the window manager's frame window on screen" "$expected_frame" "$(window_geometry "$frame")"

step "$wm: the keyboard is in Edit1"
type_text 7
expect_focused_box "typed at start lands in Edit1" 7

step "$wm: the input dialog asks for a close box only"
click_control Button1
wait_dialog
shot dialog
expect_close_box_only "$DLG_WID" "the input dialog"
type_text 5
keys Return
dialog_closed
wait_focus "$APP_WID" "the main window after the dialog"
expect_eq "the frame after the dialog" "$expected_frame" "$(frame_geometry "$APP_WID")"

step "$wm: Koniec"
click_control Button2
app_wait_exit
expect_eq "exit code of Koniec" 0 "$APP_RC"

finish
