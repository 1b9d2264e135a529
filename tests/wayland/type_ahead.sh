#!/usr/bin/env bash
# On native Wayland, keys typed ahead: Tab three times to "Wprowadz dane",
# then several entries typed at once, each after a Space that opens the
# dialog and ended by Enter, then Tab, Tab, Space for "Oblicz" and Tab into
# Edit1, all sent before the program has opened even the first dialog. Every
# key must reach the window it was typed for, in order: "Oblicz" then shows
# the minimum, maximum and average of every entry, no error box shows at any
# time, and nothing but the main window is left open. With --busy, every
# core is kept busy meanwhile, so that the program falls far behind the keys.
# Each try starts the program afresh; the last line says in how many tries
# keys were lost (tests/e2e/lib/type_ahead.sh).
# Usage: type_ahead.sh <min_max> <artifacts folder> [--busy]
set -euo pipefail
E2E_NAME=type_ahead busy=0
if [ "${3:-}" = --busy ]; then
  busy=1 E2E_NAME=type_ahead_busy
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"
source "$here/../e2e/lib/type_ahead.sh"

type_ahead_send() { # road what
  local typed
  mapfile -t typed < <(type_ahead_keys space)
  windows_watch_start
  keys_at_once "${typed[@]}"
}

# The keys that read the boxes queue behind the typed ones.
type_ahead_settle() { :; }

# A program that has ended is one where a Tab went astray before the last
# Space, which then pressed "Koniec".
type_ahead_end_checks() { # what
  local made
  expect_true "$1: the program still runs" app_alive
  expect_eq "$1: the program's windows at the end" '"Form1" (focused)' "$(_views_described)"
  made=$(windows_made)
  expect_eq "$1: error boxes shown" 0 "$(grep -cxF min_max <<<"$made" || true)"
  echo "     (dialogs shown: $(grep -cxF "Wprowadz liczbe" <<<"$made" || true) for ${#type_ahead_entries[@]} entries)"
}

how=""
if [ "$busy" = 1 ]; then
  step "every core busy ($(nproc) loops, each ended by timeout at the latest)"
  all_cores_busy_start 240
  how=" with every core busy"
fi
type_ahead_tries "${E2E_TYPE_AHEAD_TRIES:-5}" "$how" space
all_cores_busy_stop

finish
