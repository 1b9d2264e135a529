#!/usr/bin/env bash
# The Windows stand-in that tests/wine/lib/session.sh sets up, held against
# the figures of Windows itself, and the session's life: exit codes come
# through, a program that hangs is ended, and nothing of the session (X
# server, Wine server, programs, prefix) outlives the script that made it,
# even when that script is killed. The session works, its prefix linked to
# the template, with TMPDIR set and on another file system than the build.
# Usage: stand_in_test.sh <cross build> <stand_in_facts.exe>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(readlink -f "$1")
facts=$(readlink -f "$2")

source "$here/../../e2e/lib/expect.sh"

# The session itself, in a child shell, so that what it leaves behind can
# be looked for once it has gone. It writes its facts to $1/facts.
if [ "${3:-}" = "--session" ]; then
  out=$4
  source "$here/session.sh"
  wine_session_start "$build"
  printf '%s\n%s\n' "$WINEPREFIX" "$DISPLAY" >"$out/session"
  # The prefix's libraries are the template's files, not copies of them.
  library=drive_c/windows/system32/user32.dll
  [ "$WINEPREFIX/$library" -ef "$build/wine/template/$library" ] && echo linked >"$out/libraries" ||
    echo copied >"$out/libraries"
  wine_run "$facts" dpi >"$out/dpi"
  wine_run "$facts" fonts >"$out/fonts"
  status=0
  wine_run "$facts" exit 7 || status=$?
  echo "$status" >"$out/run_status"
  wine_spawn "$facts" exit 9 &
  status=0
  wine_wait $! 20 || status=$?
  echo "$status" >"$out/wait_status"
  wine_spawn "$facts" hang &
  status=0
  wine_wait $! 1 2>/dev/null || status=$?
  echo "$status" >"$out/hang_status"
  # The window as Windows lays it out, and the X window Wine shows it in.
  wine_spawn "$facts" window 20000 >"$out/window_rect" &
  window_pid=$!
  xid=$(timeout 20 xdotool search --sync --onlyvisible --name '^stand-in$' | head -n1) || true
  geometry=""
  if [ -n "$xid" ]; then
    geometry=$(xwininfo -id "$xid" | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *Width: *//p; s/^ *Height: *//p' |
      tr '\n' ' ' | sed 's/ $//')
  fi
  echo "$geometry" >"$out/x_geometry"
  kill "$window_pid" 2>/dev/null || true
  wine_without_font_stand_ins
  wine_run "$facts" fonts >"$out/fonts_bare"
  if [ "${5:-}" = "--hang" ]; then
    wine_spawn "$facts" hang &
    touch "$out/hanging"
    while :; do sleep 1; done
  fi
  exit 0
fi

command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/min_max-stand-in.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Whatever of the session $1 still runs or lies about.
leftovers() { # out
  local prefix display pid
  prefix=$(sed -n 1p "$1/session")
  display=$(sed -n 2p "$1/session")
  for pid in $(grep -lsxzF "WINEPREFIX=$prefix" /proc/[0-9]*/environ | cut -d/ -f3); do
    echo "process $pid ($(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline"))"
  done
  xdpyinfo -display "$display" >/dev/null 2>&1 && echo "X server on $display"
  [ -e "$prefix" ] && echo "prefix $prefix"
  [ -e "${prefix%/*}" ] && echo "the prefix's folder ${prefix%/*}"
  return 0
}

# Lets a killed session's watcher finish its work (on a busy machine
# stopping the Wine server and the X server can take many seconds).
settle() { # out
  local i
  for ((i = 0; i < 600; i++)); do
    [ -z "$(leftovers "$1")" ] && return 0
    sleep 0.1
  done
}

# The session's scratch folder on another file system than the build, as
# /tmp is on Debian 13 (a tmpfs), where no hard link reaches: /dev/shm.
other_tmp=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -c %d /dev/shm)" != "$(stat -c %d "$build")" ]; then
  other_tmp=/dev/shm
fi

echo "--- a session that ends by itself (its scratch folder in $other_tmp)"
mkdir "$work/normal"
status=0
TMPDIR=$other_tmp bash "$0" "$build" "$facts" --session "$work/normal" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL the session script ended with $status"; exit 1; }
out=$work/normal
# A Windows program's text output ends its lines with CR LF.
text() { tr -d '\r' <"$1"; }
expect_eq "pixels per inch" 96 "$(text "$out/dpi")"
expect_eq "the prefix links the template's libraries, wherever the session's folder is" linked \
  "$(cat "$out/libraries")"
face() { text "$1" | sed -n "s/^$2 -> //p"; }
# MS Sans Serif 8 pt on Windows: the bitmap face, 13 pixels high, 5 wide on average.
expect_eq "MS Sans Serif is the bitmap face of Windows" "MS Sans Serif|13|5" \
  "$(face "$out/fonts" "MS Sans Serif -11" | cut -d'|' -f1-3)"
expect_eq "Tahoma is there" Tahoma "$(face "$out/fonts" "Tahoma -11" | cut -d'|' -f1)"
expect_eq "Times New Roman is there, by that name" "Times New Roman" \
  "$(face "$out/fonts" "Times New Roman -16" | cut -d'|' -f1)"
expect_eq "Times New Roman measures as Liberation Serif (metric-compatible)" \
  "$(face "$out/fonts" "Liberation Serif -16" | cut -d'|' -f2-)" "$(face "$out/fonts" "Times New Roman -16" | cut -d'|' -f2-)"
expect_eq "Arial measures as Liberation Sans" \
  "$(face "$out/fonts" "Liberation Sans -16" | cut -d'|' -f2-)" "$(face "$out/fonts" "Arial -16" | cut -d'|' -f2-)"
bare_face=$(face "$out/fonts_bare" "Times New Roman -16" | cut -d'|' -f1)
expect_eq "without the stand-ins there is no Times New Roman, as in a fresh prefix" yes \
  "$([ -n "$bare_face" ] && [ "$bare_face" != "Times New Roman" ] && echo yes || echo "no: $bare_face")"
expect_eq "exit code of a program run to its end" 7 "$(cat "$out/run_status")"
expect_eq "exit code of a spawned program" 9 "$(cat "$out/wait_status")"
expect_eq "a program still running when the wait ends is killed" 124 "$(cat "$out/hang_status")"
expect_eq "GetWindowRect of a window made at 71,186 400x235" "71 186 400 235" "$(text "$out/window_rect")"
expect_eq "the window on the X screen: frame and title bar drawn by Wine, where Windows has them" \
  "71 186 400 235" "$(cat "$out/x_geometry")"
settle "$out"
expect_eq "nothing of the session left behind" "" "$(leftovers "$out")"

echo "--- a session killed while its programs run (as by a CTest timeout)"
mkdir "$work/killed"
bash "$0" "$build" "$facts" --session "$work/killed" --hang &
session_pid=$!
for ((i = 0; i < 600; i++)); do
  [ -e "$work/killed/hanging" ] && break
  kill -0 "$session_pid" 2>/dev/null || break
  sleep 0.1
done
expect_eq "the session got as far as its hanging program" yes "$([ -e "$work/killed/hanging" ] && echo yes || echo no)"
kill -KILL "$session_pid" 2>/dev/null || true
wait "$session_pid" 2>/dev/null || true
settle "$work/killed"
expect_eq "nothing of the killed session left behind" "" "$(leftovers "$work/killed")"

[ "$_e2e_failures" -eq 0 ] || { echo "$_e2e_failures failed"; exit 1; }
echo "all passed"
