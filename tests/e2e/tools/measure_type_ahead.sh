#!/usr/bin/env bash
# How often keys typed ahead are lost: for each road that opens the input
# dialog, the entry -12 typed at once after it (in one XTEST batch, or with
# a person's gaps of MEASURE_GAP milliseconds between the events), in the
# first layout and with us,fr and fr active, on an idle machine and with
# every core busy; MEASURE_TRIES runs of the program each. A try counts as
# lost when "Oblicz" does not then show -12. Prints one line per case.
#   MEASURE_WM=default            openbox as in the other scripts, which holds
#                                 a click in the client area (see session.sh)
#   MEASURE_WM=leaves-client-clicks (the default here)
#   MEASURE_ROADS="click space enter", MEASURE_LAYOUTS="us fr": which cases
# Usage: measure_type_ahead.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=measure_type_ahead
E2E_WAIT=${E2E_WAIT:-5}
tries=${MEASURE_TRIES:-10}
gap=${MEASURE_GAP:-15}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/lib/session.sh"
if [ "${MEASURE_WM:-leaves-client-clicks}" = default ]; then session_start; else session_start --wm-leaves-client-clicks; fi
source "$here/lib/x11_person.sh"
source "$here/lib/type_ahead.sh"

one_try() { # road gap layout -> 0 when -12 arrived
  local road=$1 pause=$2 layout=$3 options=()
  app_start
  if [ "$layout" = fr ]; then
    "$E2E_XTEST_BATCH" lock:1
    options=(--group 1)
  fi
  type_ahead_prepare "$road"
  local ok=0
  type_ahead_entry "$road" -12 "$pause" "${options[@]}" && type_ahead_done || ok=1
  "$E2E_XTEST_BATCH" lock:0
  if [ "$ok" = 0 ]; then
    press Button3
    local text=""
    read_box Edit1 text 2>/dev/null || true
    [ "$text" = -12 ] || ok=1
  fi
  app_kill
  return "$ok"
}

measure() { # load
  local layout road pause lost i
  for layout in ${MEASURE_LAYOUTS:-us fr}; do
    [ "$layout" = fr ] && setxkbmap -layout us,fr || setxkbmap -layout us
    for road in ${MEASURE_ROADS:-click space enter}; do
      for pause in 0 "$gap"; do
        lost=0
        for ((i = 0; i < tries; i++)); do one_try "$road" "$pause" "$layout" >/dev/null 2>&1 || lost=$((lost + 1)); done
        printf '%-6s %-4s %-7s %-15s lost in %2d of %d\n' "$road" "$layout" \
          "$([ "$pause" = 0 ] && echo batch || echo "${pause} ms")" "$1" "$lost" "$tries"
      done
    done
  done
  setxkbmap -layout us
}

echo "program: $E2E_PROGRAM; window manager: openbox (${MEASURE_WM:-leaves-client-clicks})"
measure idle
all_cores_busy_start 3600
measure "every core busy"
all_cores_busy_stop
