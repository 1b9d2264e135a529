#!/usr/bin/env bash
# The window as it opens (place, size, title, empty boxes, focus in Edit1)
# and the keyboard in it: Tab and Shift+Tab through the tab order, the arrow
# keys on the buttons, Enter and Escape pressing nothing.
# Usage: start_and_keys.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=start_and_keys
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

step "start: the window's place, size and title; the focus in Edit1"
windows_watch_start
app_start
shot opened
expect_eq "title bar" "Form1" "$(xdotool getwindowname "$APP_WID")"
expect_eq "outer frame left top width height (client + frame extents)" "71 186 400 235" "$(frame_geometry "$APP_WID")"
frame=$(xwininfo -tree -id "$APP_WID" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
frame_info=$(xwininfo -id "$frame")
expect_eq "the window manager's frame window on screen" "71 186 400 235" \
  "$(sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p; s/^ *Width: *//p; s/^ *Height: *//p' <<<"$frame_info" | tr '\n' ' ' | sed 's/ $//')"
# The program knows the frame before its window is mapped, so the frame
# never shows at another size, not even until a correction (the X server's
# reports of the frame window; the window manager makes it 1 x 1 at first).
windows_watch_stop
expect_eq "every place and size the frame window had" "(71,186) 400x235" \
  "$(sed -n "s/^.*window $frame, (\([-0-9]*,[-0-9]*\)), width \([0-9]*\), height \([0-9]*\),.*/(\1) \2x\3/p" "$_watch_log" |
    grep -v ' 1x1$' | sort -u | tr '\n' ' ' | sed 's/ $//')"
typed_at_start_lands_in_edit1
app_kill

tab_order_forwards_and_backwards
arrow_keys_on_the_buttons

finish
