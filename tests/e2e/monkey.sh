#!/usr/bin/env bash
# A bounded monkey (tests/e2e/lib/monkey.sh says what it does and checks):
# on X11 the memory is the program's resident memory, which may grow by
# MONKEY_RSS_KIB (8 MiB) at the most, and what the monkey leaves alone is
# "Koniec" and the main window's title bar that the window manager draws.
#
# Usage: monkey.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=monkey
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

# A desktop session's runtime folder; without it Qt says so on stderr.
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(session_dir)/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

MONKEY_SEED=${MONKEY_SEED:-20261222}
source "$here/lib/monkey.sh"
monkey_quiet_keys+=(F10)

MONKEY_MEMORY="resident memory"
MONKEY_MEMORY_LIMIT_KIB=${MONKEY_RSS_KIB:-8192}
monkey_memory_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$APP_PID/status"; }

# "Koniec" and the main window's title bar on the screen, with a margin: no
# click of the monkey lands there, whichever window it meant, since the one
# it meant may just have gone.
forbidden_boxes() {
  local g f
  read -r -a g <<<"$W_GEOM"
  read -r -a f <<<"$(frame_geometry "$APP_WID")"
  forbidden=("$((g[0] + 176 - 4)) $((g[1] + 128 - 4)) $((g[0] + 176 + 113 + 4)) $((g[1] + 128 + 25 + 4))"
    "$((f[0] - 4)) $((f[1] - 4)) $((f[0] + f[2] + 4)) $((g[1] + 4))")
}
forbidden_point() { # screen x y
  local b
  for b in "${forbidden[@]}"; do
    read -r -a b <<<"$b"
    [ "$1" -ge "${b[0]}" ] && [ "$1" -le "${b[2]}" ] && [ "$2" -ge "${b[1]}" ] && [ "$2" -le "${b[3]}" ] && return 0
  done
  return 1
}

monkey_is_box() { [ "$W_NAME" = "Wprowadz liczbe" ] || [ "$W_NAME" = min_max ]; }

# The error box is done by Enter, the dialog cancelled by Escape.
monkey_close_a_box() {
  local box
  box=$(_visible_window_named min_max)
  if [ -n "$box" ]; then
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    keys Return
    return 0
  fi
  box=$(_visible_window_named "Wprowadz liczbe")
  [ -n "$box" ] || return 1
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  keys Escape
}

# The window manager gives the main window the keyboard back by itself.
monkey_back_to_main() { :; }

monkey_run
