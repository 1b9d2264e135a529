#!/usr/bin/env bash
# min_max.exe at every density a Windows user sets (LogPixels 96, 120, 144
# and 192) on a screen of the size given. At each density:
#   - the window lies inside its monitor's work area, its frame included,
#     and has no scroll bar; every control lies inside its client area;
#   - no label reaches the box to its right;
#   - the texts grow with the density: the labels (Times New Roman) and the
#     input dialog's prompt (MS Sans Serif, or the scalable face that stands
#     in where the bitmap has no size) are taller by the density's factor,
#     and the dialog is wider by it, with its controls inside it.
# Where the window at the density is wider or taller than the work area (192
# dpi on 800x600: 400 design pixels are the screen's whole width), the core
# cuts it to the work area: then its close box must be on the screen, and
# every control reachable (its top left corner inside the client area, the
# rest by the scroll bar).
# At each density the error box of the longest entry (255 'W's) lies
# inside the work area too.
# Pictures of the window, the dialog and that box at each density go to
# artifacts/.
# Usage: scales.sh <build dir> <min_max.exe> <probe.exe> <artifacts> WxH
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 <build dir> <min_max.exe> <probe.exe> <artifacts> WxH" >&2; exit 2; }
E2E_BUILD=$1 E2E_PROGRAM=$(realpath "$2") E2E_PROBE=$(realpath "$3") E2E_ARTIFACTS=$(realpath -m "$4")
screen=$5
export SESSION_SCREEN=${screen}x24
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
mkdir -p "$E2E_ARTIFACTS"
E2E_NAME=scales-$screen
source "$here/../../e2e/lib/x11_person.sh"
source "$here/lib/windows_person.sh"

# The density the prefix's server started with: the stand-in's.
signed_in_dpi=96
set_dpi() { # dpi
  [ "$1" = "$signed_in_dpi" ] && return 0
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$WINE64" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1 ||
      die "could not set LogPixels to $1"
  done
  # A density set in the registry takes effect on Windows at the next
  # sign-in, for the system and the monitors alike. Wine 10 gives the
  # monitor the density that the prefix's server started with, while each
  # program reads the system's as it starts: without a new start, a program
  # would be shown a monitor at the old density inside a system at the new
  # one, as no Windows machine set to that density has it.
  wine_server_stop "$WINEPREFIX"
  wine_server_warm "$WINEPREFIX" 3600
  signed_in_dpi=$1
}
picture() { # hwnd name
  local rect
  read -r -a rect <<<"$(probe info "$1" | fact window)"
  import -window root -crop "${rect[2]}x${rect[3]}+${rect[0]}+${rect[1]}" +repage "$E2E_ARTIFACTS/$2.png"
}

# Clicks the control of the main window with this text where it is now
# (the layout has grown with the density).
click_text() { # text
  local line r
  line=$(probe children "$APP_HWND" | grep -m1 " $1\$") || die "no control \"$1\""
  read -r -a r <<<"$line"
  click_at "$APP_WID" "$((r[3] + r[5] / 2 + _client_dx))" "$((r[4] + r[6] / 2 + _client_dy))"
}

# Checks a window's controls against its client area: prints a line for
# each fault. With "reach", a control need only start inside it.
controls_inside() { # hwnd what [reach]
  local info client
  info=$(probe info "$1")
  read -r -a client <<<"$(fact client <<<"$info")"
  probe children "$1" | awk -v w="${client[0]}" -v h="${client[1]}" -v what="$2" -v reach="${3:-}" '
    { x = $4; y = $5; cw = $6; ch = $7; $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = $9 = ""; text = $0; gsub(/^ +/, "", text) }
    reach == "" && (x < 0 || y < 0 || x + cw > w || y + ch > h) { print what ": \"" text "\" at " x "," y " " cw "x" ch " reaches out of the client area " w "x" h }
    reach != "" && (x < 0 || y < 0 || x >= w || y >= h) { print what ": \"" text "\" at " x "," y " cannot be reached in " w "x" h }'
}

# Labels against the box beside them: a label's right end is short of the
# box's left edge by a pixel at least.
labels_clear() { # hwnd
  probe children "$1" | awk '
    $2 == "Static" { n++; lx[n] = $4; ly[n] = $5; lw[n] = $6; lh[n] = $7; lt[n] = $10 " " $11 " " $12 }
    $2 == "Edit" { m++; ex[m] = $4; ey[m] = $5; eh[m] = $7 }
    END { for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            if (ey[j] < ly[i] + lh[i] && ly[i] < ey[j] + eh[j] && ex[j] > lx[i] && lx[i] + lw[i] >= ex[j])
              print "label \"" lt[i] "\" ends at " lx[i] + lw[i] ", its box starts at " ex[j] }'
}

# Height of the first static text of a window, and the window's width.
first_label_height() { probe children "$1" | awk '$2 == "Static" { print $7; exit }'; }

base_label="" base_prompt="" base_dialog=""
# Whether a grown measure is at least 85 % of the 96 dpi one times the
# density's factor (hinting rounds glyphs to whole pixels at each size).
grew() { # measure base dpi
  (($1 * 96 * 100 >= $2 * $3 * 85))
}

for dpi in ${SCALES_DPI:-96 120 144 192}; do
  step "$screen at $dpi dpi"
  set_dpi "$dpi"
  app_start
  info=$(probe info "$APP_HWND")
  read -r -a win <<<"$(fact window <<<"$info")"
  read -r -a area <<<"$(probe workarea "$APP_HWND")"
  style=$(fact style <<<"$info")
  picture "$APP_HWND" "wine-$screen-$dpi-window"
  echo "window ${win[2]}x${win[3]} at ${win[0]},${win[1]}, client $(fact client <<<"$info"), work area ${area[*]:0:4}, $((area[4])) dpi"
  expect_eq "the screen's density" "$dpi" "${area[4]}"
  # Aware of its monitor's density, so that the system leaves the window to
  # the program rather than stretching a 96 dpi picture of it.
  expect_eq "the window is aware of its monitor's density" 2 "$(fact dpi_awareness <<<"$info")"
  expect_eq "the window's density" "$dpi" "$(fact dpi <<<"$info")"
  inside() {
    ((win[0] >= area[0] && win[1] >= area[1] && win[0] + win[2] <= area[0] + area[2] &&
      win[1] + win[3] <= area[1] + area[3]))
  }
  expect_true "the window inside the work area" inside
  if ((win[2] < area[2] && win[3] < area[3])); then
    expect_eq "no scroll bar" 0 "$((style & 0x00300000))"
    expect_eq "every control inside the client area" "" "$(controls_inside "$APP_HWND" window)"
  else
    # Wider or taller at this density than the screen's free area.
    read -r -a close <<<"$(probe closebox "$APP_HWND")"
    on_screen() { ((close[0] >= area[0] && close[0] < area[0] + area[2] && close[1] >= area[1])); }
    expect_true "larger than the work area: the close box on the screen" on_screen
    expect_eq "larger than the work area: every control reachable" "" \
      "$(controls_inside "$APP_HWND" window reach)"
  fi
  expect_eq "no label reaches its box" "" "$(labels_clear "$APP_HWND")"
  label=$(first_label_height "$APP_HWND")

  click_text "Wprowadz dane"
  wait_dialog
  dialog=$(probe wait --exe "$APP_EXE" --title "Wprowadz liczbe")
  read -r -a dwin <<<"$(probe info "$dialog" | fact window)"
  prompt=$(first_label_height "$dialog")
  picture "$dialog" "wine-$screen-$dpi-dialog"
  echo "dialog ${dwin[2]}x${dwin[3]}, prompt $prompt px high; heading $label px high"
  expect_eq "every control of the dialog inside it" "" "$(controls_inside "$dialog" dialog)"
  if [ "$dpi" = 96 ]; then
    base_label=$label base_prompt=$prompt base_dialog=${dwin[2]}
  elif [ -n "$base_label" ]; then
    expect_true "the heading grown with the density ($label px, $base_label at 96 dpi)" grew "$label" "$base_label" "$dpi"
    expect_true "the prompt grown with the density ($prompt px, $base_prompt at 96 dpi)" grew "$prompt" "$base_prompt" "$dpi"
    expect_true "the dialog grown with the density (${dwin[2]} px, $base_dialog at 96 dpi)" grew "${dwin[2]}" "$base_dialog" "$dpi"
  fi
  # The longest entry, of a wide letter: its error box, its long word cut
  # into lines (wider ones where the box would be taller than the screen,
  # as at 192 dpi on 800x600), lies inside the work area.
  E2E_KEY_DELAY=4 type_text "$(printf 'W%.0s' {1..255})"
  keys Return
  dialog_closed
  box=$(probe wait --exe "$APP_EXE" --class '#32770' --title "$APP_TITLE" --timeout $((E2E_WAIT * 1000))) ||
    die "$screen at $dpi dpi: no error box for the longest entry"
  box_wid=$(poll x_window_of "$box") || die "$screen at $dpi dpi: the error box has no X window"
  wait_focus "$box_wid" "the error box of the longest entry"
  read -r -a bwin <<<"$(probe info "$box" | fact window)"
  picture "$box" "wine-$screen-$dpi-long-entry"
  echo "the longest entry's error box ${bwin[2]}x${bwin[3]} at ${bwin[0]},${bwin[1]}"
  box_inside() {
    ((bwin[0] >= area[0] && bwin[1] >= area[1] && bwin[0] + bwin[2] <= area[0] + area[2] &&
      bwin[1] + bwin[3] <= area[1] + area[3]))
  }
  expect_true "the longest entry's error box inside the work area" box_inside
  app_kill
done
finish
