#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh private prefix: a silent
# install puts the program, its Start-menu shortcut and its uninstall entry
# in place; the installed program starts, shows an error captioned with its
# title and ends with 0 by "Koniec"; a silent uninstall leaves nothing of
# it behind.
# Usage: installer_test.sh <build dir> <min_max-*-setup.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_BUILD=$1 installer=$(realpath "$2") E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=installer
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e=$here/../../tests/wine/e2e
source "$e2e/../lib/session.sh"
wine_session_start "$E2E_BUILD"

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/min_max"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/min_max.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\min_max'

# The person's functions start the installed program.
E2E_PROGRAM=$folder/min_max.exe
source "$e2e/../../e2e/lib/person.sh"
source "$e2e/lib/windows_person.sh"

reg_value() { # name: the value's data, as reg.exe prints it
  "$WINE64" reg query "$key" /v "$1" /reg:64 </dev/null 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
entry_there() { "$WINE64" reg query "$key" /reg:64 </dev/null >/dev/null 2>&1; }

step "silent install"
rc=0
"$WINE64" "$installer" /S </dev/null >"$E2E_ARTIFACTS/install.log" 2>&1 || rc=$?
expect_eq "the installer's exit code" 0 "$rc"
expect_true "the program in Program Files" test -f "$folder/min_max.exe"
expect_true "the uninstaller beside it" test -f "$folder/uninstall.exe"
expect_true "the Start-menu shortcut for every user" test -f "$shortcut"
expect_eq "uninstall entry: DisplayName" "min_max" "$(reg_value DisplayName)"
expect_eq "uninstall entry: DisplayVersion" "$(basename "$installer" | sed -n 's/^min_max-\(.*\)-setup\.exe$/\1/p')" \
  "$(reg_value DisplayVersion)"
expect_eq "uninstall entry: Publisher" "min_max developers" "$(reg_value Publisher)"
expect_eq "uninstall entry: UninstallString" '"C:\Program Files\min_max\uninstall.exe"' "$(reg_value UninstallString)"
expect_eq "uninstall entry: DisplayIcon" 'C:\Program Files\min_max\min_max.exe,0' "$(reg_value DisplayIcon)"
expect_eq "uninstall entry: NoModify, NoRepair" "0x1 0x1" "$(reg_value NoModify) $(reg_value NoRepair)"
size=$(reg_value EstimatedSize)
expect_true "uninstall entry: EstimatedSize in KiB, not 0 ($size)" test "$((size))" -gt 0
expect_true "the shortcut names the installed program" grep -a -q -i 'min_max\\min_max.exe' "$shortcut"

step "the installed program: an error captioned with its title, then Koniec"
app_start
click_control Button3
expect_error_box "Oblicz on the empty list" "Nie wprowadzono zadnej liczby." installed-error
click_control Button2
app_wait_exit
expect_eq "Koniec: exit code" 0 "$APP_RC"

step "silent uninstall"
# The uninstaller runs on from a copy of itself in the temporary folder,
# and its first process returns at once: wait for its work to be done.
rc=0
"$WINE64" "$folder/uninstall.exe" /S </dev/null >"$E2E_ARTIFACTS/uninstall.log" 2>&1 || rc=$?
expect_eq "the uninstaller's exit code" 0 "$rc"
uninstalled() { [ ! -e "$folder" ] && ! entry_there; }
poll uninstalled || true
expect_true "no program folder left" test ! -e "$folder"
expect_true "no Start-menu shortcut left" test ! -e "$shortcut"
expect_true "no uninstall entry left" eval '! entry_there'

finish
