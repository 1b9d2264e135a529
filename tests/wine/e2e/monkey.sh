#!/usr/bin/env bash
# A bounded monkey against min_max.exe under Wine (tests/e2e/lib/monkey.sh
# says what it does and checks): the memory is the working set (what Task
# Manager shows), which may grow by MONKEY_WORKING_SET_KIB (4 MiB) at the
# most. Wine draws the frames itself, so what the monkey leaves alone is
# "Koniec" and the main window's frame (its title bar with the system menu
# and the close box, the borders that resize it); nor does it press F10 or
# Alt+Space, a key away from the system menu's Close. It drives the program
# only through the screen, as a person would.
#
# Usage: monkey.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_NAME=wine-monkey
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"

MONKEY_SEED=${MONKEY_SEED:-20261225}
source "$here/../../e2e/lib/monkey.sh"

MONKEY_MEMORY="the working set"
MONKEY_MEMORY_LIMIT_KIB=${MONKEY_WORKING_SET_KIB:-4096}
monkey_memory_kib() { probe memory "$(probe info "$APP_HWND" | fact pid)"; }

# "Koniec" (where the window itself has it) and the main window's frame, on
# the screen with a margin: no click of the monkey lands there, whichever
# window it meant, since the one it meant may just have gone. What the
# monkey tries is the program, not Wine's window manager.
forbidden_boxes() {
  local g child rect client
  read -r -a g <<<"$W_GEOM"
  child=$(probe children "$APP_HWND" | awk '$10 == "Koniec"' | head -n 1)
  [ -n "$child" ] || die "the main window has no \"Koniec\""
  read -r -a rect <<<"$(awk '{ print $4, $5, $6, $7 }' <<<"$child")"
  read -r -a client <<<"$(probe info "$APP_HWND" | fact client)"
  local cx=$((g[0] + _client_dx)) cy=$((g[1] + _client_dy))
  koniec=("$((cx + rect[0] - 4))" "$((cy + rect[1] - 4))" "$((cx + rect[0] + rect[2] + 4))" "$((cy + rect[1] + rect[3] + 4))")
  frame_outer=("$((g[0] - 4))" "$((g[1] - 4))" "$((g[0] + g[2] + 4))" "$((g[1] + g[3] + 4))")
  frame_inner=("$((cx + 4))" "$((cy + 4))" "$((cx + client[0] - 5))" "$((cy + client[1] - 5))")
}
_inside() { # x y left top right bottom
  [ "$1" -ge "$3" ] && [ "$1" -le "$5" ] && [ "$2" -ge "$4" ] && [ "$2" -le "$6" ]
}
forbidden_point() { # screen x y
  _inside "$1" "$2" "${koniec[@]}" && return 0
  _inside "$1" "$2" "${frame_outer[@]}" && ! _inside "$1" "$2" "${frame_inner[@]}"
}

monkey_is_box() { [ "$W_PID" = "$APP_PID" ] || [ "$W_NAME" = "Wprowadz liczbe" ] || [ "$W_NAME" = "$APP_TITLE" ]; }

# A visible window of the program other than the main window and the
# application window (which has no size), a dialog or an error box, closed
# as its close box would close it: the dialog cancels, the error box is done.
monkey_close_a_box() {
  local hwnd size
  for hwnd in $(probe find --exe "$APP_EXE" --visible); do
    [ "$hwnd" != "$APP_HWND" ] || continue
    read -r -a size <<<"$(probe info "$hwnd" | fact window)"
    if [ "${size[2]:-0}" -gt 1 ] && [ "${size[3]:-0}" -gt 1 ]; then
      probe close "$hwnd" >/dev/null || true
      return 0
    fi
  done
  return 1
}

# openbox does not always give the keyboard back to a window that Windows
# made active again; a task bar's activation does.
monkey_back_to_main() { xdotool windowactivate "$APP_WID" 2>/dev/null || true; }

monkey_run
