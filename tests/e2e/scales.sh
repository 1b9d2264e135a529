#!/usr/bin/env bash
# The program's window on X11 at every scale a desktop sets: QT_SCALE_FACTOR
# 1.25, 1.5, 1.75 and 2, and Xft.dpi 120, 144 and 192 (the root window's
# resources, as xrdb sets them). At each, the widget suite's layout probe
# (the program's window on the real backend) must find nothing cut or
# covered in the window, the input dialog and the error boxes (one for a
# long entry, wrapped into many lines) and none of them off the screen, and
# the frame the window manager drew must lie on the 1024x768 screen.
# Then, each in a session of its own, screens the window does not fit:
# QT_SCALE_FACTOR 3 on 1280x1024, and 320x240 at 1 and 1.25. There the
# window is cut to the screen, its frame as wide as the screen, and on
# 320x240 it scrolls over the rest, every control reachable by the scroll
# bars and each focus Tab moves to brought into view (at 1.25 the buttons
# stand past the cut; the probe checks it).
# A picture of the screen at each scale goes to artifacts/, beside the
# probe's own.
# Usage: scales.sh <widget_window> <artifacts folder>
set -euo pipefail
# SCALES_SCREEN=WxH:SCALES:HOW for one of the small screens (HOW: "cut", or
# "scrolls" for a window that must also scroll), run by this script itself.
screen=1024x768 how=""
if [ -n "${SCALES_SCREEN:-}" ]; then
  IFS=: read -r screen SCALES how <<<"$SCALES_SCREEN"
  export SESSION_SCREEN=${screen}x24
fi
read -r screen_width screen_height <<<"${screen/x/ }"
E2E_NAME=scales
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"
probe=$(realpath "$E2E_PROGRAM")

for scale in ${SCALES:-1.25 1.5 1.75 2 dpi:120 dpi:144 dpi:192}; do
  name=x11-${scale/:/}
  [ "$screen" = 1024x768 ] || name=x11-$screen-${scale/:/}
  step "$name"
  if [ "${scale#dpi:}" != "$scale" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${scale#dpi:}"
    factor=1
  else
    xprop -root -remove RESOURCE_MANAGER
    factor=$scale
  fi
  hold=$(session_dir)/hold-$name out=$E2E_ARTIFACTS/$name.txt
  # No box fits 320x240 with the longest entry's message, whatever its width.
  long_entry=checked leave=()
  if [ "$screen" = 320x240 ]; then long_entry="left out" leave=(MIN_MAX_PROBE_NO_LONG_ENTRY=1); fi
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor MIN_MAX_PROBE_HOLD=$hold \
    session_spawn env ${leave[@]+"${leave[@]}"} "$probe" --probe-layout "$E2E_ARTIFACTS/$name" </dev/null >"$out" 2>"$out.err" &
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
  expect_layout_probe_clean "$name" "$status" "$out" "$want" "$long_entry"
  ((left >= 0 && top >= 0 && left + width <= screen_width && top + height <= screen_height)) ||
    die "$name: the frame $width x $height at $left,$top is not on the $screen screen"
  echo "$name: frame $width x $height at $left,$top"
  if [ -n "$how" ]; then
    # Within the rounding of the frame and the screen to whole pixels at the scale.
    expect_true "$name: the frame as wide as the screen ($width of $screen_width)" \
      awk -v w="$width" -v s="$screen_width" -v f="$factor" 'BEGIN { exit !(s - w <= 2 * f) }'
    # Whether a window cut only a little scrolls depends on the faces; on
    # 320x240 it must.
    if [ "$how" = scrolls ]; then
      expect_true "$name: the window scrolls" grep -q '^scrolls ' "$out"
    fi
  fi
done
if [ -z "${SCALES_SCREEN:-}" ]; then
  for small in 1280x1024:3:cut "320x240:1 1.25:scrolls"; do
    step "screen ${small%%:*}"
    status=0
    SCALES_SCREEN=$small bash "${BASH_SOURCE[0]}" "$E2E_PROGRAM" "$E2E_ARTIFACTS" || status=$?
    expect_eq "the run on the ${small%%:*} screen ends with" 0 "$status"
  done
fi
finish
