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
# keys were lost.
# Usage: type_ahead.sh <min_max> <artifacts folder> [--busy]
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=type_ahead
busy=0
if [ "${3:-}" = --busy ]; then
  busy=1 E2E_NAME=type_ahead_busy
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

tries=${E2E_TYPE_AHEAD_TRIES:-5}

# Each entry loses something different if a key goes astray: the minus, a
# digit, the Space that opens its dialog, the Enter that closes it.
entries=(-7 25 3 12 8)
expected_min=-7 expected_max=25 expected_average="8,2" # 41 / 5
typed=(Tab Tab Tab)
for entry in "${entries[@]}"; do
  typed+=(space)
  for ((i = 0; i < ${#entry}; i++)); do
    c=${entry:i:1}
    [ "$c" = - ] && c=minus
    typed+=("$c")
  done
  typed+=(Return)
done
typed+=(Tab Tab space Tab) # "Oblicz" (over "Koniec"), then round to Edit1

# A box's text, read by keys that queue behind the typed ones: the copy
# comes once the program has worked through everything typed before it.
# Where keys went astray, the copy may come from elsewhere, or not at all.
typed_ahead_box() {
  local text
  if text=$(copy_focused_box); then
    printf '%s' "${text%|}"
  else
    printf '(nothing copied)'
  fi
}

_busy_pids=()
busy_stop() {
  local pid
  for pid in "${_busy_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${_busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  _busy_pids=()
}
session_on_stop busy_stop

if [ "$busy" = 1 ]; then
  step "every core busy ($(nproc) loops, each ended by timeout at the latest)"
  for ((i = 0; i < $(nproc); i++)); do
    session_spawn timeout 240 sh -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
    _busy_pids+=($!)
  done
fi

lost=0
for ((try = 1; try <= tries; try++)); do
  step "try $try of $tries: Tab Tab Tab, ${entries[*]} each after Space and ended by Enter, Oblicz, typed at once"
  failures_before=$_e2e_failures
  app_start
  windows_watch_start
  keys_at_once "${typed[@]}"
  box=$(typed_ahead_box)
  expect_eq "try $try: every entry: Edit1 (minimum)" "$expected_min" "$box"
  if [ "$box" != "(nothing copied)" ]; then # else the focus is nowhere to read from
    keys Tab
    expect_eq "try $try: every entry: Edit2 (maximum)" "$expected_max" "$(typed_ahead_box)"
    keys Tab
    expect_eq "try $try: every entry: Edit3 (average)" "$expected_average" "$(typed_ahead_box)"
  fi
  shot computed
  expect_eq "try $try: the program's windows at the end" '"Form1" (focused)' "$(_views_described)"
  made=$(windows_made)
  expect_eq "try $try: error boxes shown" 0 "$(grep -cxF min_max <<<"$made" || true)"
  echo "     (dialogs shown: $(grep -cxF "Wprowadz liczbe" <<<"$made" || true) for ${#entries[@]} entries)"
  windows_watch_stop
  [ "$_e2e_failures" -eq "$failures_before" ] || lost=$((lost + 1))
  app_kill
done
busy_stop

echo "type-ahead$([ "$busy" = 1 ] && echo ' with every core busy'): keys lost in $lost of $tries tries"
finish
