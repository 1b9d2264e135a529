#!/usr/bin/env bash
# On native Wayland, a key the compositor sends to a dialog that the program
# has destroyed already. The compositor moves the keyboard on only once it
# has read that the dialog went, and Qt drops every key that arrives for the
# dialog's surface meanwhile. That instant is held open here: the program's
# requests pass through a gate (tools/request_gate.cpp) that holds the batch
# destroying the dialog's surface until the next key has been sent. "5" and
# Enter in the first dialog, then Space while the compositor still gives the
# gone dialog the keyboard: the Space presses "Wprowadz dane" again, whose
# dialog takes "7" and Enter; "Oblicz" shows 5, 7 and 6, and the program
# made two dialogs and no error box.
# Usage: keys_to_a_gone_dialog.sh <min_max> <artifacts folder> <request gate library>
set -euo pipefail
E2E_NAME=keys_to_a_gone_dialog
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"
[ -n "${3:-}" ] || die "usage: $0 <min_max> <artifacts folder> <request gate library>"

share=$(session_dir)/share
cp "$3" "$share/request_gate.so"
chmod 755 "$share/request_gate.so"
# The session's user (who runs the program) works the gate too.
gate=$share/gate
mkdir -m 777 "$gate"
mkfifo -m 666 "$gate/open"
_app_spawn() {
  session_spawn env LD_PRELOAD="$share/request_gate.so" MIN_MAX_REQUEST_GATE="$gate" "$_e2e_program" \
    </dev/null >"$1" 2>&1
}

step "5 and Enter close the dialog; Space while the compositor still gives it the keyboard"
windows_watch_start
app_start
press Button1
wait_dialog
type_text 5
touch "$gate/armed"
keys Return
poll test -e "$gate/held" || die "the program never destroyed the dialog's surface"
gone=$DLG_WID
expect_eq "the compositor still gives the gone dialog the keyboard" "$gone" "$(_views | jq -r 'select(.focused) | .id')"
keys space
# sway has sent the Space on to the program once it answers a request that
# came after it.
wl_run swaymsg -t get_version >/dev/null
echo >"$gate/open"

_next_dialog() {
  [ -n "$(_views | jq -r --argjson gone "$gone" 'select(.name == "Wprowadz liczbe" and .id != $gone) | .id')" ]
}
poll _next_dialog || die "the Space sent to the gone dialog pressed nothing ($(_focus_described))"
echo "ok   the Space sent to the gone dialog pressed \"Wprowadz dane\" again"
wait_gone "$gone" "the first dialog"
wait_dialog
type_text 7
keys Return
dialog_closed
wait_focus "$APP_WID" "the main window after the second dialog"
press Button3
expect_boxes "5 and 7" 5 7 6
made=$(windows_made)
expect_eq "dialogs shown" 2 "$(grep -cxF "Wprowadz liczbe" <<<"$made" || true)"
expect_eq "error boxes shown" 0 "$(grep -cxF min_max <<<"$made" || true)"
app_kill

finish
