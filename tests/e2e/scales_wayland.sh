#!/usr/bin/env bash
# The program's window on native Wayland at the scale of a high-density
# screen: a headless sway whose output has scale 2. The widget suite's
# layout probe (the program's window on the real backend, run under the
# program's name so that sway floats it as it floats the program) must find
# nothing cut or covered in the window, the input dialog and the error boxes,
# at a device pixel ratio of 2, and the window, its frame included, must lie
# on the output. The screen's picture goes to artifacts/, beside the probe's.
# Usage: scales_wayland.sh <widget_window> <artifacts folder>
set -euo pipefail
E2E_NAME=scales-wayland
source "$(dirname "${BASH_SOURCE[0]}")/../wayland/lib/wayland_script.sh"
probe=$(realpath "$E2E_PROGRAM")

# The session's user writes the probe's pictures and reads the hold file.
share=$(session_dir)/share
cp "$probe" "$share/min_max"
chmod 755 "$share/min_max"
mkdir -m 777 "$share/out"

step "output scale 2"
wl_run swaymsg output '*' scale 2 >/dev/null
_scale_is_2() { wl_run swaymsg -t get_outputs -r | jq -e '.[0].scale == 2' >/dev/null; }
poll _scale_is_2 || die "sway did not take the scale"

name=wayland-2 out=$share/out/wayland-2.txt hold=$share/out/hold
session_spawn env QT_QPA_PLATFORM=wayland MIN_MAX_PROBE_HOLD="$hold" \
  "$share/min_max" --probe-layout "$share/out/$name" </dev/null >"$out" 2>"$out.err" &
APP_PID=$!
poll grep -qx ready "$out" || die "the probe did not get its window up: $(cat "$out" "$out.err")"
view=$(view_named Form1)
wl_run grim - >"$E2E_ARTIFACTS/$name-screen.png"
touch "$hold"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
cp "$share"/out/*.png "$E2E_ARTIFACTS/" 2>/dev/null || true
expect_layout_probe_clean "$name" "$status" "$out" 2
expect_eq "a native Wayland window" xdg_shell "$(jq -r .shell <<<"$view")"
expect_on_screen "the whole window on the output of 512x384 logical pixels, frame included" "$view"
finish
