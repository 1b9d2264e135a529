#!/usr/bin/env bash
# The accessible tree of min_max as a screen reader reads it over AT-SPI:
# its own D-Bus session with the accessibility bus of at-spi2-core, its own
# Xvfb and openbox, the program with Qt's bridge switched on, and
# a11y_tree.py looking at and working the program through that bus.
# Exits 77 (skipped) only when the accessibility bus cannot be had here.
# Another script of this folder can stand in for a11y_tree.py, with its own
# arguments after the program's pid; it presses Koniec last too.
# Usage: a11y_tree.sh <min_max> <artifacts folder> [<script> [arguments...]]
# A11Y_SESSION_OPTIONS: options for session_start (--no-wm: no window manager).
set -euo pipefail
program=$1 artifacts=$2 script=${3:-a11y_tree.py}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() {
  echo "SKIP: $*"
  exit 77
}

# Debian's python, whatever else comes first on PATH: pyatspi lives there.
python=/usr/bin/python3
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no at-spi-bus-launcher (Debian: at-spi2-core)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian: dbus)"
command -v dbus-send >/dev/null || skip "no dbus-send (Debian: dbus)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "$python cannot import pyatspi (Debian: python3-pyatspi)"

# A session bus of our own, so nothing of the caller's desktop answers, and
# a runtime folder of our own: without one the accessibility bus's socket is
# ~/.cache/at-spi/bus, shared by every such session of the user.
if [ -z "${A11Y_TREE_IN_SESSION:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/min_max-a11y.XXXXXX")
  export XDG_RUNTIME_DIR
  rc=0
  A11Y_TREE_IN_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@" || rc=$?
  rm -rf "$XDG_RUNTIME_DIR"
  exit "$rc"
fi

source "$here/../e2e/lib/session.sh"
session_start ${A11Y_SESSION_OPTIONS:-}
mkdir -p "$artifacts"
log=$artifacts/${script%.py}.log
: >"$log"

# Asked for its address, the session bus starts at-spi2-core's launcher,
# which puts the accessibility bus up, as on a desktop.
bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >"$artifacts/a11y_tree-bus.log" 2>&1 && grep -q 'string "unix:' "$artifacts/a11y_tree-bus.log"
}
for ((i = 0; i < 100; i++)); do
  bus_up && break
  sleep 0.1
done
bus_up || skip "the accessibility bus did not come up in 10 s: $(cat "$artifacts/a11y_tree-bus.log")"

QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  session_spawn "$program" </dev/null >"$log" 2>&1 &
app_pid=$!
session_on_stop "kill -KILL $app_pid 2>/dev/null"

rc=0
"$python" "$here/$script" "$app_pid" "${@:4}" || rc=$?

# Koniec was pressed last: the program ends by itself with code 0.
[ "$rc" -eq 0 ] || { echo "the program's output:"; cat "$log"; exit "$rc"; }
app_rc=""
for ((i = 0; i < 200; i++)); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    app_rc=0
    wait "$app_pid" || app_rc=$?
    break
  fi
  sleep 0.05
done
if [ "$app_rc" = 0 ]; then
  echo "ok   Koniec ends the program with code 0"
else
  echo "FAIL Koniec ends the program with code 0 (${app_rc:-still running after 10 s})"
  rc=1
fi
[ "$rc" -eq 0 ] || { echo "the program's output:"; cat "$log"; }
exit "$rc"
