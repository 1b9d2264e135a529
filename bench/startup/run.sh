#!/usr/bin/env bash
# Compares the start-up of min_max with the bare Qt window under a private
# Xvfb: time from exec to the main window mapped, and resident memory then.
# By default without a window manager, so that nothing but the two programs
# runs on the server; --wm puts openbox on it, as in the end-to-end tests.
#
# The ratio means something only while the two windows are the same to the
# person who sees them, so before measuring it starts each once and checks
# that they are: the outer frame and the client area at the same place and
# size, the same picture of the window with its frame (title bar, icon,
# texts, faces, the caret in the first box), and the same title, icon and
# class for the window manager. A difference stops the run (--no-check
# skips the check).
# Usage: run.sh <bench_startup> <min_max> <bench_bare_window> [--wm] [--no-check] [bench_startup options]
set -euo pipefail
[ $# -ge 3 ] || {
  echo "usage: $0 <bench_startup> <min_max> <bench_bare_window> [--wm] [--no-check] [--runs N] [--warmup K]" >&2
  exit 2
}
probe=$1 program=$2 bare=$3
shift 3
wm=--no-wm check=1
while [ $# -gt 0 ]; do
  case $1 in
    --wm) wm="" ;;
    --no-check) check=0 ;;
    *) break ;;
  esac
  shift
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/e2e/lib/session.sh"
session_start $wm
scratch=$(session_dir)

# The visible window "Form1", once there (10 s at most).
form_window() {
  local i wid
  for ((i = 0; i < 200; i++)); do
    wid=$({ xdotool search --onlyvisible --name '^Form1$' 2>/dev/null || true; } | head -n1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.05
  done
  return 1
}

# _NET_FRAME_EXTENTS as "left right top bottom", none until the window
# manager has set them.
frame_extents() { # wid
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.*= *//p' | tr -d ' ' | tr , ' '
}

# Outer frame and client area, "left top width height" each.
geometries() { # wid
  local info x y w h l=0 r=0 t=0 b=0 ext
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  ext=$(frame_extents "$1")
  [ -z "$ext" ] || read -r l r t b <<<"$ext"
  echo "frame $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)); client $x $y $w $h"
}

start_program() { # program; sets pid and wid
  session_spawn "$1" </dev/null >"$scratch/$(basename "$1").log" 2>&1 &
  pid=$!
  wid=$(form_window) || { echo "run.sh: $(basename "$1") showed no window \"Form1\"" >&2; exit 1; }
}

stop_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Qt sizes the bare window by its client area: it gets what min_max's frame
# of 400 x 235 leaves inside the frame this window manager draws.
if [ -z "$wm" ]; then
  start_program "$bare"
  extents=""
  for ((i = 0; i < 100; i++)); do
    extents=$(frame_extents "$wid")
    [ -n "$extents" ] && break
    sleep 0.05
  done
  stop_program
  [ -n "$extents" ] || { echo "run.sh: the window manager told no frame extents" >&2; exit 1; }
  read -r l r t b <<<"$extents"
  export BARE_WINDOW_CLIENT_SIZE="$((400 - l - r))x$((235 - t - b))"
fi

# What one program's window looks like once it has the keyboard and has
# settled: geometries and properties in $scratch/<name>.txt, three pictures
# 350 ms apart in $scratch/<name>-<n>.png. The caret blinks once a second;
# three pictures that far apart hold it both shown and hidden.
describe() { # program
  local name i focus="" g
  name=$(basename "$1")
  start_program "$1"
  for ((i = 0; i < 100; i++)); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && { focus=yes; break; }
    sleep 0.05
  done
  sleep 0.5
  g=$(geometries "$wid")
  {
    echo "$g"
    echo "keyboard in the window: ${focus:-no}"
    # min_max names its icon also for older task bars (WM_ICON_NAME), which
    # Qt alone does not do; the rest is the same.
    for p in WM_NAME _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS WM_PROTOCOLS \
      _NET_WM_STATE; do
      xprop -id "$wid" "$p"
    done
    echo "_NET_WM_ICON $(xprop -id "$wid" _NET_WM_ICON | md5sum | cut -c1-32)"
  } >"$scratch/$name.txt"
  read -r _ x y w h _ <<<"${g//;/}"
  for i in 1 2 3; do
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$scratch/$name-$i.png"
    [ "$i" = 3 ] || sleep 0.35
  done
  stop_program
}

same_picture() { # name name
  local i j
  for i in 1 2 3; do
    for j in 1 2 3; do
      [ "$(compare -metric AE "$scratch/$1-$i.png" "$scratch/$2-$j.png" null: 2>&1 || true)" = 0 ] && return 0
    done
  done
  return 1
}

if [ "$check" = 1 ]; then
  describe "$program"
  describe "$bare"
  a=$(basename "$program") b=$(basename "$bare")
  problem=""
  if ! diff -u "$scratch/$a.txt" "$scratch/$b.txt" >"$scratch/diff.txt"; then
    problem="their geometries or properties differ:"$'\n'"$(cat "$scratch/diff.txt")"
  elif ! same_picture "$a" "$b"; then
    problem="their windows look different"
  fi
  if [ -n "$problem" ]; then
    kept=$(mktemp -d "${TMPDIR:-/tmp}/bench_startup-check.XXXXXX")
    cp "$scratch"/*.png "$scratch"/*.txt "$kept"/
    echo "run.sh: $a and $b are not the same window, $problem" >&2
    echo "run.sh: pictures and descriptions in $kept" >&2
    exit 1
  fi
  echo "Same window: $(head -n1 "$scratch/$a.txt"), pixel for pixel."
fi

echo "X server $DISPLAY, 1024x768x24, $([ -n "$wm" ] && echo "no window manager" || echo "openbox"); $(nproc) CPUs"
"$probe" "$@" "$program" "$bare"
