# The person of tests/e2e/lib/person.sh on Wayland: keys through a virtual
# keyboard (wtype), the clipboard through wl-clipboard, windows as sway
# shows them (its IPC). Headless sway has no pointer, so everything goes by
# keys: a person gets to a control of the main window by Tab and Shift+Tab.
# Sourced after session.sh, once session_start has run.
#
# Needs: E2E_PROGRAM (the min_max executable), E2E_ARTIFACTS (folder for
# screenshots and the program's output), E2E_NAME (prefix of those files).

for _e2e_tool in wtype wl-copy wl-paste grim; do
  command -v "$_e2e_tool" >/dev/null || session_die "$_e2e_tool is not installed (Debian: wtype, wl-clipboard, grim)"
done
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib/person.sh"

# The program runs as the session's user, who may not reach the build tree:
# a copy of it under the same name (the name is the program's title).
_e2e_program=$(session_dir)/share/${E2E_PROGRAM##*/}
cp "$E2E_PROGRAM" "$_e2e_program"
chmod 755 "$_e2e_program"

_app_spawn() { session_spawn "$_e2e_program" </dev/null >"$1" 2>&1; }

shot() { # name
  wl_run grim - >"$E2E_ARTIFACTS/$E2E_NAME-$(printf '%02d' "$_e2e_run")-$1.png" 2>/dev/null || true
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

# The keyboard to a control of the main window by the fewest Tabs or
# Shift+Tabs from where it is (forwards when both are as few).
focus_control() { # name
  local from to i n=${#TAB_ORDER[@]} ahead back
  for i in "${!TAB_ORDER[@]}"; do
    [ "${TAB_ORDER[i]}" = "$MAIN_FOCUS" ] && from=$i
    [ "${TAB_ORDER[i]}" = "$1" ] && to=$i
  done
  [ -n "${from:-}" ] && [ -n "${to:-}" ] || die "focus_control: no way from $MAIN_FOCUS to $1"
  ahead=$(((to - from + n) % n)) back=$(((from - to + n) % n))
  local way=()
  if [ "$ahead" -le "$back" ]; then
    for ((i = 0; i < ahead; i++)); do way+=(Tab); done
  else
    for ((i = 0; i < back; i++)); do way+=(shift+Tab); done
  fi
  [ ${#way[@]} -eq 0 ] || keys "${way[@]}"
  focus_is "$1"
}

press() { # name
  focus_control "$1"
  keys space
}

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

window_named() { # title
  _views | jq -r --arg name "$1" 'select(.name == $name) | .id' | head -n1
}

window_title() { # id
  _views | jq -r --argjson id "$1" 'select(.id == $id) | .name'
}

_views_described() {
  local text
  text=$(_views 2>/dev/null | jq -r '"\"\(.name)\"" + (if .focused then " (focused)" else "" end)' | paste -sd, -)
  echo "${text:-none}"
}

_focus_described() { echo "the program's windows: $(_views_described)"; }

_has_focus() { # id
  [ "$(_views | jq -r 'select(.focused) | .id')" = "$1" ]
}

_gone() { # id
  [ -z "$(_views | jq -r --argjson id "$1" 'select(.id == $id) | .id')" ]
}

# Closes a window as the compositor does (the close request that a title
# bar's close box or a window switcher sends).
close_window() { # id
  wl_run swaymsg "[con_id=$1] kill" >/dev/null
}

close_dialog() { close_window "$DLG_WID"; }

# The whole window on the screen, its frame included.
expect_on_screen() { # what view
  local output
  output=$(wl_run swaymsg -t get_outputs -r | jq -c '.[0].rect')
  _on_screen() {
    jq -e --argjson o "$output" '.rect.x >= $o.x and .rect.y >= $o.y and .rect.x + .rect.width <= $o.x + $o.width
      and .rect.y + .rect.height <= $o.y + $o.height' <<<"$1" >/dev/null
  }
  expect_true "$1" _on_screen "$2"
  echo "     ($(jq -c .rect <<<"$2") on $output)"
}

# --- the clipboard --------------------------------------------------------

# Empties the clipboard, so that a copy that follows can be told apart from
# whatever was there before.
clipboard_mark() {
  wl_run wl-copy --clear
  poll _clip_empty || die "could not empty the clipboard"
}

_clip_empty() { ! wl_run wl-paste -n >/dev/null 2>&1; }
_clip_changed() { wl_run wl-paste -n >/dev/null 2>&1; }
_clip_read() { wl_run wl-paste -n; }

# --- the program's state ------------------------------------------------

# The program is still running and shows no dialog or error box.
expect_quiet() { # what
  expect_true "$1: the program still runs" app_alive
  expect_eq "$1: the program's windows" '"Form1" (focused)' "$(_views_described)"
}

# --- windows the program makes ------------------------------------------

# sway's window events, and ticks to know how far the record has come.
_watch_spawn() { # log
  session_spawn swaymsg -r -m -t subscribe '["window", "tick"]' </dev/null >"$1" 2>&1
}

# sway answers a new subscription to ticks with a first tick.
_watch_ready() { # log
  jq -e -n '[inputs | select(.first? == true)] | length > 0' "$1" >/dev/null 2>&1
}

# What tells the program's windows from others: its process.
app_owner() { printf '%s\n' "$APP_PID"; }

# Ends the watch once its record holds every window event sway has sent
# so far: sway sends its events in order, so once a tick of ours is in the
# record, so is every window event before it.
_watch_complete() {
  local tick="min_max e2e sync $RANDOM"
  wl_run swaymsg -t send_tick "$tick" >/dev/null
  _watch_has_tick() { jq -e -n --arg t "$1" '[inputs | select(.payload? == $t)] | length > 0' "$_watch_log" >/dev/null 2>&1; }
  poll _watch_has_tick "$tick" || die "the window record did not catch up"
  windows_watch_stop
}

# The titles of the windows the program made since windows_watch_start, in
# the order they were made (sway titles a window after it makes it: the
# last title each had). Ends the watch, so that its record is complete.
windows_made() { # [owner]
  _watch_complete
  { jq -c -n --argjson pid "${1:-${APP_PID:-0}}" \
      'inputs | select(.change? and .container.pid? == $pid) | {id: .container.id, change, name: .container.name}' \
      "$_watch_log" 2>/dev/null || true; } |
    jq -r -s 'group_by(.id) | map(select(any(.[]; .change == "new"))
      | (map(.name | select(. != null)) | last) // "(untitled)") | .[]'
}

# The titles of the program's windows that sway marked urgent at any moment
# since windows_watch_start (a request to be activated that came when
# another window had the keyboard), one a line. Ends the watch.
windows_marked_urgent() {
  _watch_complete
  { jq -r -n --argjson pid "${APP_PID:-0}" \
      'inputs | select(.change? == "urgent" and .container.pid? == $pid and .container.urgent == true) | .container.name' \
      "$_watch_log" 2>/dev/null || true; } | sort -u
}

