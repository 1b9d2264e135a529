#!/usr/bin/env bash
# The program's window on native Wayland at the scale of a high-density
# screen: a headless sway whose output has scale 2. The widget suite's
# layout probe (the program's window on the real backend, run under the
# program's name so that sway floats it as it floats the program) must find
# nothing cut or covered in the window, the input dialog and the error box,
# at a device pixel ratio of 2, and the window, its frame included, must lie
# on the output. The screen's picture goes to artifacts/, beside the probe's.
# Usage: scales_wayland.sh <widget_window> <artifacts folder>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <widget_window> <artifacts folder>" >&2; exit 2; }
probe=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../wayland/lib/session.sh"
session_start
E2E_PROGRAM=$probe E2E_ARTIFACTS=$(realpath -m "$2") E2E_NAME=scales-wayland
source "$here/../wayland/lib/wayland_person.sh"

# The session's user writes the probe's pictures and reads the hold file.
share=$(session_dir)/share
cp "$probe" "$share/min_max"
chmod 755 "$share/min_max"
mkdir -m 777 "$share/out"

step "output scale 2"
wl_run swaymsg output '*' scale 2 >/dev/null
_scale_is_2() { wl_run swaymsg -t get_outputs -r | jq -e '.[0].scale == 2' >/dev/null; }
poll _scale_is_2 || die "sway did not take the scale"
output=$(wl_run swaymsg -t get_outputs -r | jq -c '.[0].rect')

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
cat "$out"
cp "$share"/out/*.png "$E2E_ARTIFACTS/" 2>/dev/null || true
[ "$status" -eq 0 ] || die "the probe ended with $status: $(cat "$out.err")"
[ "$(awk '/^ratio / { print $2 }' "$out")" = 2 ] || die "not drawn at a device pixel ratio of 2"
grep -q '^fault:' "$out" && die "$(grep '^fault:' "$out" | tr '\n' ' ')"
grep -qx 'dialog checked' "$out" && grep -qx 'error box checked' "$out" || die "a box was not checked"
expect_eq "a native Wayland window" xdg_shell "$(jq -r .shell <<<"$view")"
on_screen() {
  jq -e --argjson o "$output" '.rect.x >= $o.x and .rect.y >= $o.y and .rect.x + .rect.width <= $o.x + $o.width
    and .rect.y + .rect.height <= $o.y + $o.height' <<<"$view" >/dev/null
}
expect_true "the whole window on the output of 512x384 logical pixels, frame included" on_screen
echo "$name: $(jq -c .rect <<<"$view") on $output"
finish
