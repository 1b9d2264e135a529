#!/usr/bin/env bash
# On native Wayland: the window as it opens (title, app_id, size, empty boxes,
# focus in Edit1, a clean start) and the keyboard in it: Tab and Shift+Tab
# through the tab order, the arrow keys on the buttons, Enter and Escape
# pressing nothing. The compositor, not the program, places a Wayland window,
# so the place is not the designed one; what is checked is that the window
# lies wholly on the screen at the size it asks for.
# Usage: start_and_keys.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=start_and_keys
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"

step "start: title, app_id, a native window, its size, the focus in Edit1"
windows_watch_start
app_start
shot opened
view=$(view_named Form1)
expect_eq "title" "Form1" "$(jq -r .name <<<"$view")"
expect_eq "app_id (the desktop entry's name)" "min_max" "$(jq -r .app_id <<<"$view")"
expect_eq "a native Wayland window (xdg-shell, not XWayland)" "xdg_shell" "$(jq -r .shell <<<"$view")"
# sway draws its title bar and border outside the client's surface and tells
# the client nothing of them, so the client area has the designed outer size.
expect_eq "client area width height" "400 235" "$(jq -r '"\(.geometry.width) \(.geometry.height)"' <<<"$view")"
expect_eq "not full screen" 0 "$(jq -r .fullscreen <<<"$view")"
expect_on_screen "the whole window on the screen, frame included" "$view"
typed_at_start_lands_in_edit1
made=$(windows_made)
expect_eq "windows the program made: the main window only" "Form1" "$made"
windows_watch_stop
# sway 1.10 (wlroots 0.18) tells every client that the seat's keyboard has
# no keymap in the instant between a virtual keyboard's arrival (each wtype
# call brings one) and its keymap, and Qt answers each such notice with this
# line. It comes from the test's keyboard, not from the program: that exact
# line alone is let through.
virtual_keyboard_notice='qt.qpa.wayland: unknown keymap format: 0'
expect_eq "nothing on stderr at start (but the virtual keyboards' notices)" "" \
  "$(grep -vxF "$virtual_keyboard_notice" "$(app_log)" || true)"
app_kill

tab_order_forwards_and_backwards
arrow_keys_on_the_buttons

finish
