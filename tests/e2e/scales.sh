#!/usr/bin/env bash
# The program's window on X11 at every scale a desktop sets: QT_SCALE_FACTOR
# 1.25, 1.5, 1.75 and 2, and Xft.dpi 120, 144 and 192 (the root window's
# resources, as xrdb sets them). At each, the widget suite's layout probe
# (the program's window on the real backend) must find nothing cut or
# covered in the window, the input dialog and the error boxes (one for a
# long entry, wrapped into many lines) and none of them off the screen, and
# the frame the window manager drew must lie on the 1024x768 screen. A
# picture of the screen at each scale goes to artifacts/, beside the
# probe's own.
# Usage: scales.sh <widget_window> <artifacts folder>
set -euo pipefail
E2E_NAME=scales
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"
probe=$(realpath "$E2E_PROGRAM")

for scale in ${SCALES:-1.25 1.5 1.75 2 dpi:120 dpi:144 dpi:192}; do
  name=x11-${scale/:/}
  step "$name"
  if [ "${scale#dpi:}" != "$scale" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${scale#dpi:}"
    factor=1
  else
    xprop -root -remove RESOURCE_MANAGER
    factor=$scale
  fi
  hold=$(session_dir)/hold-$name out=$E2E_ARTIFACTS/$name.txt
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor MIN_MAX_PROBE_HOLD=$hold \
    session_spawn "$probe" --probe-layout "$E2E_ARTIFACTS/$name" </dev/null >"$out" 2>"$out.err" &
  pid=$!
  poll grep -qx ready "$out" || die "$name: the probe did not get its window up: $(cat "$out" "$out.err")"
  wid=$(wait_window Form1)
  read -r left top width height <<<"$(frame_geometry "$wid")"
  import -window root "$E2E_ARTIFACTS/$name-screen.png"
  touch "$hold"
  status=0
  wait "$pid" || status=$?
  want=${scale#dpi:}
  [ "$want" = "$scale" ] || want=$(awk -v d="$want" 'BEGIN { printf "%g", d / 96 }')
  expect_layout_probe_clean "$name" "$status" "$out" "$want"
  ((left >= 0 && top >= 0 && left + width <= 1024 && top + height <= 768)) ||
    die "$name: the frame $width x $height at $left,$top is not on the 1024x768 screen"
  echo "$name: frame $width x $height at $left,$top"
done
finish
