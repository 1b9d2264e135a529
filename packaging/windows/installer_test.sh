#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh private prefix:
# - the installer, its uninstaller and the program carry the program's icon
#   (16, 24, 32, 48 and 256 pixels, each the committed picture for that
#   size) and the same publisher and copyright; each describes itself;
# - interactively: Welcome, the page offering every user or the current
#   user alone, the folder, and a Finish page whose "Run min_max" starts it;
# - silently for every user: the program, its shortcut and its uninstall
#   entry under HKLM; the installed program runs; with it running, neither a
#   silent uninstall nor a silent install over it changes anything, and both
#   end with 2; the interactive uninstaller asks to close it (Retry, Cancel);
#   once it is closed the uninstall leaves nothing behind;
# - silently for the current user (/CurrentUser): into
#   %LOCALAPPDATA%\Programs\min_max, with the shortcut and entry the user's
#   and nothing under HKLM; the uninstall leaves nothing behind;
# - a /D= path with spaces and Polish letters whose parents did not exist:
#   the uninstall removes the folders made for it, and keeps a parent that
#   was there before, with a user's file in it.
# - one installation: into another folder, into the other mode and back,
#   each moves the one before (a user's file in the old folder stays);
#   interactively the folder page says so, and Cancel changes nothing;
# - an upgrade with a later installer made here (signed with a throwaway
#   certificate, its signatures verified) replaces 1.0.0 in place, and
#   1.0.0 then refuses to replace it (3; interactively a question whose
#   default, No, does the same);
# - a /D= path with "/" is taken as written, a relative one fails (4), and
#   a user's file in a folder the installation made keeps that folder;
# - every uninstall, completed or cancelled, leaves nothing in %TEMP% nor
#   in PendingFileRenameOperations; the interactive uninstaller's exit code
#   says whether it uninstalled;
# - the three programs' version information in a Polish block, and the
#   installer's and uninstaller's per-monitor dpi awareness.
# Usage: installer_test.sh <build dir> <min_max-*-setup.exe> <probe.exe> <artifacts folder>
#                          <the icon's 256-pixel PNG, the smaller ones beside it>
#                          <publisher> <copyright> <makensis> <strip> <min_max.exe built> <icon .ico> <sidebar .bmp>
set -euo pipefail
E2E_BUILD=$1 installer=$(realpath "$2") E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=installer
picture=$5 publisher=$6 copyright=$7 makensis=$8 strip=$9 program_built_unstripped=${10} icon_file=${11}
sidebar_file=${12}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e=$here/../../tests/wine/e2e
source "$e2e/../lib/session.sh"
wine_session_start "$E2E_BUILD"

version=$(basename "$installer" | sed -n 's/^min_max-\(.*\)-setup\.exe$/\1/p')
drive_c=$WINEPREFIX/drive_c
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\min_max'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\min_max'

unix_path() { "$WINE64" winepath -u "$1" </dev/null 2>/dev/null | tr -d '\r'; }
windows_folder() { # %NAME%: the folder as the prefix's programs see it
  "$WINE64" cmd /c echo "$1" </dev/null 2>/dev/null | tr -d '\r'
}
local_app_data=$(windows_folder '%LOCALAPPDATA%')
user_programs=$(unix_path "$local_app_data\\Programs")
user_start_menu=$(unix_path "$(windows_folder '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs")
machine_folder="$drive_c/Program Files/min_max"
machine_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/min_max.lnk"

# The person's functions start the installed program.
E2E_PROGRAM=$machine_folder/min_max.exe
source "$e2e/../../e2e/lib/x11_person.sh"
source "$e2e/lib/windows_person.sh"

reg_value() { probe regvalue "$1" "$2" 2>/dev/null || true; } # key name
lacks() { ! grep -q -i "$@"; } # patterns...: stdin has none of them
key_there() { probe regvalue "$1" DisplayName >/dev/null 2>&1; }
no_key() { ! key_there "$1"; }

run_rc() { # exe args...: the exit code, output to the artifacts
  local rc=0
  "$WINE64" "$@" </dev/null >>"$E2E_ARTIFACTS/$E2E_NAME-runs.log" 2>&1 || rc=$?
  echo "$rc"
}

# What an uninstall must leave as it was: the temporary folder, and the
# list of files Windows deletes when it next starts.
temp_folder=$(unix_path "$(windows_folder '%TEMP%')")
temp_listing() { ls -A "$temp_folder" 2>/dev/null | sort | xargs; }
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'
pending_renames() { reg_value "$session_manager" PendingFileRenameOperations; }

# The uninstaller removes its own file and folder through a copy of itself
# in %TEMP% that waits for it to end: done once the folder is gone and the
# temporary folder is as before.
folder_gone() { [ ! -e "$1" ]; }
_cleaned_up() { [ ! -e "$1" ] && [ "$(temp_listing)" = "$2" ]; }
expect_clean_temp() { # what: the temporary folder as before, nothing for the next start
  expect_eq "$1: nothing left in %TEMP%" "$2" "$(temp_listing)"
  expect_eq "$1: no PendingFileRenameOperations" "" "$(pending_renames)"
}
uninstall_silently() { # folder: waits until the folder is gone
  local temp_before
  temp_before=$(temp_listing)
  expect_eq "silent uninstall from $(basename "$1"): exit code" 0 "$(run_rc "$1/uninstall.exe" /S)"
  poll _cleaned_up "$1" "$temp_before" || true
  expect_clean_temp "silent uninstall from $(basename "$1")" "$temp_before"
}
install_silently() { # what exit-code args...: runs the installer, nothing left in %TEMP%
  local what=$1 expected=$2 temp_before
  shift 2
  temp_before=$(temp_listing)
  expect_eq "$what: the installer's exit code" "$expected" "$(run_rc "$@")"
  expect_eq "$what: nothing left in %TEMP%" "$temp_before" "$(temp_listing)"
}

# The sizes Windows shows of a program's icon, and the committed picture
# drawn for each: min_max.png is the 256-pixel one, min_max-<size>.png
# beside it the smaller ones.
icon_sizes="16 24 32 48 256"
picture_for() { # size
  if [ "$1" = 256 ]; then echo "$picture"; else echo "${picture%.png}-$1.png"; fi
}
# A file's first icon: exactly those sizes, each image the picture for its
# size byte for byte (nothing added, as a resource padded to another size
# would be), described as it is in the directory, made into an icon of that
# size by Windows and picked by Windows for that size.
expect_icon_is_the_programs() { # file
  local file=$1 name dir listing size line bytes
  name=$(basename "$file")
  dir=$(mktemp -d "$(session_dir)/icons.XXXX")
  listing=$(probe icons "$(wine_exe_path "$file")" "$(wine_exe_path "$dir")" | tr -d '\r') || listing=""
  expect_eq "$name: its icon's sizes" "$icon_sizes" \
    "$(awk '{ split($2, s, "x"); print s[1] }' <<<"$listing" | sort -n | xargs)"
  for size in $icon_sizes; do
    line=$(grep -m1 " ${size}x${size} " <<<"$listing" || true)
    [ -n "$line" ] || continue
    bytes=$(wc -c <"$(picture_for "$size")")
    expect_true "$name: its $size-pixel image is $(basename "$(picture_for "$size")")" \
      cmp -s "$dir/${line%% *}" "$(picture_for "$size")"
    expect_eq "$name: its $size-pixel image as Windows reads it" \
      "bpp=32 bytes=$bytes declared=$bytes loads=1 chosen=1" "${line#* * }"
  done
}
version_of() { # file name
  probe version "$(wine_exe_path "$1")" | fact "$2"
}

step "the icon and the version information of the installer, the uninstaller and the program"
uninstaller_built=$E2E_BUILD/packaging/windows/program/uninstall.exe
program_built=$E2E_BUILD/packaging/windows/program/min_max.exe
for file in "$installer" "$uninstaller_built" "$program_built"; do
  name=$(basename "$file")
  expect_icon_is_the_programs "$file"
  expect_eq "$name: CompanyName" "$publisher" "$(version_of "$file" CompanyName)"
  expect_eq "$name: LegalCopyright" "$copyright" "$(version_of "$file" LegalCopyright)"
  expect_eq "$name: ProductVersion" "$version" "$(version_of "$file" ProductVersion)"
done
# file, then its FileDescription, InternalName and OriginalFilename.
while IFS='|' read -r file description internal original; do
  name=$(basename "$file")
  expect_eq "$name: its version information is in a Polish block" "041504b0" "$(version_of "$file" Translation)"
  expect_eq "$name: FileDescription" "$description" "$(version_of "$file" FileDescription)"
  expect_eq "$name: InternalName" "$internal" "$(version_of "$file" InternalName)"
  expect_eq "$name: OriginalFilename" "$original" "$(version_of "$file" OriginalFilename)"
done <<EOF_TABLE
$installer|min_max installer|min_max-setup|min_max-$version-setup.exe
$uninstaller_built|min_max uninstaller|uninstall|uninstall.exe
$program_built|min_max|min_max|min_max.exe
EOF_TABLE
# Windows reads the manifest as it is in the resource section.
per_monitor='<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, ?PerMonitor</dpiAwareness>'
for file in "$installer" "$uninstaller_built" "$program_built"; do
  expect_true "$(basename "$file"): its manifest declares per-monitor dpi awareness" grep -a -q -E "$per_monitor" "$file"
done

# --- interactively ----------------------------------------------------------

WIZ_HWND="" WIZ_WID=""
# Waits for the wizard's page (of the program file EXE) whose children
# include a control with this text, and for the keyboard in it. (The
# wizard's title changes with the page.)
wait_page() { # exe text
  local hwnd
  _page_shows() {
    local h
    for h in $(probe find --exe "$1" --class '#32770' --visible); do
      probe children "$h" | grep -q -F -- "$2" && { hwnd=$h; return 0; }
    done
    return 1
  }
  poll _page_shows "$1" "$2" || die "no page of $1 showing \"$2\""
  WIZ_HWND=$hwnd
  WIZ_WID=$(poll x_window_of "$WIZ_HWND") || die "the wizard has no X window"
  wait_focus "$WIZ_WID" "the wizard \"$1\""
}
# Waits for a message box of the program file EXE (a window with buttons
# other than its wizard) and for the keyboard in it: its window in $box,
# its X window in $box_wid, what the probe reads of it in $facts.
wait_message_box() { # exe what
  _message_box() {
    local h
    for h in $(probe find --exe "$1" --class '#32770' --visible); do
      [ "$h" != "$WIZ_HWND" ] && probe box "$h" | grep -q '^buttons=' && { echo "$h"; return 0; }
    done
    return 1
  }
  box=$(poll _message_box "$1") || die "no $2"
  box_wid=$(poll x_window_of "$box") || die "$2 has no X window"
  wait_focus "$box_wid" "$2"
  facts=$(probe box "$box")
}
# The controls of the page: "class text" a line.
page_controls() {
  probe children "$WIZ_HWND" | awk '$8 == 1 { t = ""; for (i = 10; i <= NF; i++) t = t (i > 10 ? " " : "") $i; print $2, t }'
}

setup_exe=$(basename "$installer")
step "interactively: Welcome, every user or the current user, the folder, Finish with Run min_max"
spawn_log=$E2E_ARTIFACTS/$E2E_NAME-wizard.log
wine_spawn "$installer" >"$spawn_log" 2>&1 &
wizard_pid=$!
wait_page "$setup_exe" "Welcome to min_max Setup"
shot wizard-welcome
welcome=$(page_controls)
expect_true "the Welcome page names the version" grep -q "This installs min_max $version" <<<"$welcome"
expect_true "the Welcome page says nothing of system files or reboots" \
  lacks -e 'system files' -e 'reboot' <<<"$welcome"
keys Return
wait_page "$setup_exe" "Install just for me"
shot wizard-mode
expect_true "the mode page offers every user" grep -q "Install for anyone using this computer" <<<"$(page_controls)"
keys Return
wait_page "$setup_exe" "Destination Folder"
shot wizard-folder
keys Return
wait_page "$setup_exe" "Run min_max"
shot wizard-finish
expect_true "the Finish page has \"Run min_max\"" grep -q -x "Button &Run min_max" <<<"$(page_controls)"
keys Return
rc=0
wine_wait "$wizard_pid" 60 || rc=$?
expect_eq "the interactive installer's exit code" 0 "$rc"
started=$(probe wait --exe min_max.exe --title Form1 --timeout $((E2E_WAIT * 1000))) || started=""
expect_true "Run min_max started the installed program" test -n "$started"
[ -n "$started" ] && probe close "$started" >/dev/null
_program_gone() { [ -z "$(probe find --exe min_max.exe --title Form1)" ]; }
poll _program_gone || die "the program started from the Finish page did not close"
expect_true "the interactive install put the program in Program Files" test -f "$machine_folder/min_max.exe"
uninstall_silently "$machine_folder"

# --- every user, silently -----------------------------------------------------

step "silent install for every user"
install_silently "silent install for every user" 0 "$installer" /S
expect_true "the program in Program Files" test -f "$machine_folder/min_max.exe"
expect_true "the uninstaller beside it" test -f "$machine_folder/uninstall.exe"
expect_true "the Start-menu shortcut for every user" test -f "$machine_shortcut"
expect_true "the shortcut names the installed program" grep -a -q -i 'min_max\\min_max.exe' "$machine_shortcut"
expect_eq "uninstall entry: DisplayName" "min_max" "$(reg_value "$machine_key" DisplayName)"
expect_eq "uninstall entry: DisplayVersion" "$version" "$(reg_value "$machine_key" DisplayVersion)"
expect_eq "uninstall entry: Publisher" "$publisher" "$(reg_value "$machine_key" Publisher)"
expect_eq "uninstall entry: UninstallString" '"C:\Program Files\min_max\uninstall.exe"' "$(reg_value "$machine_key" UninstallString)"
expect_eq "uninstall entry: DisplayIcon" 'C:\Program Files\min_max\min_max.exe,0' "$(reg_value "$machine_key" DisplayIcon)"
expect_eq "uninstall entry: NoModify, NoRepair" "1 1" "$(reg_value "$machine_key" NoModify) $(reg_value "$machine_key" NoRepair)"
size=$(reg_value "$machine_key" EstimatedSize)
expect_true "uninstall entry: EstimatedSize in KiB, not 0 ($size)" test "$((size))" -gt 0
expect_true "no entry for the current user" no_key "$user_key"
installed_description=$(version_of "$machine_folder/uninstall.exe" FileDescription)
expect_eq "the installed uninstaller describes itself" "min_max uninstaller" "$installed_description"

step "the uninstaller cancelled interactively: exit code 1, nothing removed, nothing left in %TEMP%"
temp_before=$(temp_listing)
wine_spawn "$machine_folder/uninstall.exe" >"$spawn_log" 2>&1 &
wizard_pid=$!
wait_page uninstall.exe "Uninstall min_max"
keys Escape
wait_message_box uninstall.exe "the question whether to quit"
expect_true "the question asks about quitting the uninstaller" grep -q "quit the min_max uninstaller" <<<"$facts"
keys Return
rc=0
wine_wait "$wizard_pid" 60 || rc=$?
expect_eq "the cancelled uninstaller's exit code" 1 "$rc"
expect_true "after cancelling: the program is still there" test -f "$machine_folder/min_max.exe"
expect_true "after cancelling: the uninstaller is still there" test -f "$machine_folder/uninstall.exe"
expect_true "after cancelling: the entry is still there" key_there "$machine_key"
expect_clean_temp "after cancelling" "$temp_before"

step "the installed program runs: an error captioned with its title"
app_start
click_control Button3
expect_error_box "Oblicz on the empty list" "Nie wprowadzono zadnej liczby." installed-error

step "with the program running: a silent uninstall and a silent install over it change nothing"
# Marks that a change would overwrite: the entry's version, the file's time.
"$WINE64" reg add "$machine_key" /v DisplayVersion /d 0.9 /f /reg:64 </dev/null >/dev/null 2>&1
touch -d '2001-02-03 04:05:06' "$machine_folder/min_max.exe"
stamp=$(stat -c %Y "$machine_folder/min_max.exe")
expect_eq "silent uninstall over the running program: exit code" 2 "$(run_rc "$machine_folder/uninstall.exe" /S)"
expect_eq "silent install over the running program: exit code" 2 "$(run_rc "$installer" /S)"
expect_true "the program file is still there" test -f "$machine_folder/min_max.exe"
expect_eq "the program file was not replaced" "$stamp" "$(stat -c %Y "$machine_folder/min_max.exe")"
expect_true "the uninstaller is still there" test -f "$machine_folder/uninstall.exe"
expect_true "the shortcut is still there" test -f "$machine_shortcut"
expect_eq "the uninstall entry is unchanged" 0.9 "$(reg_value "$machine_key" DisplayVersion)"
expect_true "the program still runs" app_alive

step "the uninstaller interactively, with the program running: Retry or Cancel"
temp_before=$(temp_listing)
wine_spawn "$machine_folder/uninstall.exe" >"$spawn_log" 2>&1 &
wizard_pid=$!
wait_page uninstall.exe "Uninstall min_max"
shot uninstall-welcome
welcome=$(page_controls)
expect_true "the uninstaller's Welcome page names its button" grep -q "Click Uninstall to continue" <<<"$welcome"
expect_true "the uninstaller's Welcome page speaks of uninstalling only" \
  lacks -e 'click install' -e 'installation\.' <<<"$welcome"
keys Return
wait_message_box uninstall.exe "the question about the running program"
shot uninstall-running
expect_eq "the question's buttons" "&Retry,Cancel" "$(fact buttons <<<"$facts")"
expect_true "the question names the running program" grep -q "min_max is running" <<<"$(fact text <<<"$facts")"
keys Escape
wait_gone "$box_wid" "the question"
wait_focus "$WIZ_WID" "the uninstaller after Cancel"
expect_true "after Cancel: the program file is still there" test -f "$machine_folder/min_max.exe"
expect_true "after Cancel: the entry is still there" key_there "$machine_key"
# The wizard may cover "Koniec" on a small screen.
xdotool windowactivate "$APP_WID" 2>/dev/null || true
wait_focus "$APP_WID" "the main window"
click_control Button2
app_wait_exit
expect_eq "Koniec: exit code" 0 "$APP_RC"
xdotool windowactivate "$WIZ_WID" 2>/dev/null || true
wait_focus "$WIZ_WID" "the uninstaller once the program is closed"
keys Return
wait_page uninstall.exe "has been uninstalled"
shot uninstall-finish
keys Return
rc=0
wine_wait "$wizard_pid" 60 || rc=$?
expect_eq "the interactive uninstaller's exit code" 0 "$rc"
_uninstalled() { _cleaned_up "$machine_folder" "$temp_before" && no_key "$machine_key"; }
poll _uninstalled || true
expect_clean_temp "the interactive uninstall" "$temp_before"
expect_true "no program folder left" test ! -e "$machine_folder"
expect_true "no Start-menu shortcut left" test ! -e "$machine_shortcut"
expect_true "no uninstall entry left" no_key "$machine_key"

# --- the current user alone ---------------------------------------------------

step "silent install for the current user alone (/CurrentUser)"
programs_before=$([ -e "$user_programs" ] && echo yes || echo no)
user_folder=$user_programs/min_max
user_shortcut=$user_start_menu/min_max.lnk
install_silently "silent install for the current user" 0 "$installer" /S /CurrentUser
expect_true "the program in %LOCALAPPDATA%\\Programs\\min_max" test -f "$user_folder/min_max.exe"
expect_true "the uninstaller beside it" test -f "$user_folder/uninstall.exe"
expect_true "the user's own Start-menu shortcut" test -f "$user_shortcut"
expect_true "no shortcut for every user" test ! -e "$machine_shortcut"
expect_true "nothing in Program Files" test ! -e "$machine_folder"
expect_eq "the user's entry: InstallLocation" "$local_app_data\\Programs\\min_max" "$(reg_value "$user_key" InstallLocation)"
expect_eq "the user's entry: UninstallString" "\"$local_app_data\\Programs\\min_max\\uninstall.exe\"" \
  "$(reg_value "$user_key" UninstallString)"
expect_eq "the user's entry: Publisher" "$publisher" "$(reg_value "$user_key" Publisher)"
expect_true "no entry under HKLM" no_key "$machine_key"
use_program "$user_folder/min_max.exe"
E2E_PROGRAM=$user_folder/min_max.exe
app_start
click_control Button2
app_wait_exit
expect_eq "the user's program: Koniec ends it with 0" 0 "$APP_RC"
uninstall_silently "$user_folder"
expect_true "no program folder left" test ! -e "$user_folder"
expect_true "no shortcut left" test ! -e "$user_shortcut"
expect_true "no entry left" no_key "$user_key"
if [ "$programs_before" = no ]; then
  # A parent the installation made goes after the folder itself.
  poll folder_gone "$user_programs" || true
  expect_true "the Programs folder the installation made is gone" test ! -e "$user_programs"
fi

# --- a /D= path ---------------------------------------------------------------

step "/D= with spaces and Polish letters, made for it inside a folder with a user's file"
mkdir -p "$drive_c/Dane"
echo "mine" >"$drive_c/Dane/notatki.txt"
folder_d='C:\Dane\Programy źródłowe\Mój min_max'
unix_d="$drive_c/Dane/Programy źródłowe/Mój min_max"
# As typed at a command prompt: /D= comes last and unquoted.
rc=0
probe run "\"$(wine_exe_path "$installer")\" /S /D=$folder_d" || rc=$?
expect_eq "the installer's exit code" 0 "$rc"
expect_true "the program in the chosen folder" test -f "$unix_d/min_max.exe"
expect_eq "the entry's InstallLocation" "$folder_d" "$(reg_value "$machine_key" InstallLocation)"
uninstall_silently "$unix_d"
# The uninstaller takes the parents away after the folder itself.
poll folder_gone "$drive_c/Dane/Programy źródłowe" || true
expect_true "the folders made for it are gone" test ! -e "$drive_c/Dane/Programy źródłowe"
expect_true "the folder that was there stays, with the user's file" test -f "$drive_c/Dane/notatki.txt"
expect_true "no entry left" no_key "$machine_key"

# --- one installation: moves ----------------------------------------------------

step "into another folder: the installation moves there, a user's file in the old folder stays"
install_silently "for every user" 0 "$installer" /S
echo "moje" >"$machine_folder/moje.txt"
other_folder=$drive_c/Other/mm
install_silently "again, into C:\\Other\\mm" 0 "$installer" /S '/D=C:\Other\mm'
expect_true "the program in the new folder" test -f "$other_folder/min_max.exe"
expect_true "the uninstaller in the new folder" test -f "$other_folder/uninstall.exe"
expect_true "the old folder's program is gone" test ! -e "$machine_folder/min_max.exe"
expect_true "the old folder's uninstaller is gone" test ! -e "$machine_folder/uninstall.exe"
expect_true "the user's file in the old folder stays" test -f "$machine_folder/moje.txt"
expect_eq "the entry names the new folder" 'C:\Other\mm' "$(reg_value "$machine_key" InstallLocation)"
expect_true "the shortcut names the new folder" grep -a -q -i 'Other\\mm\\min_max.exe' "$machine_shortcut"
expect_true "no entry for the current user" no_key "$user_key"

step "into the other mode: /CurrentUser moves every user's installation to the user's"
install_silently "for the current user" 0 "$installer" /S /CurrentUser
expect_true "the program in the user's folder" test -f "$user_folder/min_max.exe"
expect_eq "the user's entry names it" "$local_app_data\\Programs\\min_max" "$(reg_value "$user_key" InstallLocation)"
expect_true "every user's entry is gone" no_key "$machine_key"
expect_true "every user's shortcut is gone" test ! -e "$machine_shortcut"
expect_true "the user's shortcut is there" test -f "$user_shortcut"
expect_true "the folders made for C:\\Other\\mm are gone" test ! -e "$drive_c/Other"

step "and back: /AllUsers moves the user's installation to every user's"
install_silently "for every user" 0 "$installer" /S /AllUsers
expect_eq "every user's entry names Program Files" 'C:\Program Files\min_max' "$(reg_value "$machine_key" InstallLocation)"
expect_true "the program in Program Files" test -f "$machine_folder/min_max.exe"
expect_true "the user's entry is gone" no_key "$user_key"
expect_true "the user's shortcut is gone" test ! -e "$user_shortcut"
expect_true "the user's folder is gone" test ! -e "$user_folder"
rm "$machine_folder/moje.txt"

step "interactively, with /D= another folder: the folder page says the installation moves; Cancel changes nothing"
wine_spawn "$installer" '/D=C:\Other2\mm' >"$spawn_log" 2>&1 &
wizard_pid=$!
wait_page "$setup_exe" "Welcome to min_max Setup"
keys Return
wait_page "$setup_exe" "Install just for me"
keys Return
wait_page "$setup_exe" "Destination Folder"
# (The probe writes a "\" as "\\".)
expect_true "the folder page shows the /D= folder" grep -q -F 'C:\\Other2\\mm' <<<"$(page_controls)"
keys Return
wait_message_box "$setup_exe" "the note that the installation moves"
shot wizard-moves
expect_true "the note names the installation it moves" \
  grep -q -F 'installed for every user in C:\\Program Files\\min_max. It will be moved' <<<"$(fact text <<<"$facts")"
expect_eq "the note's buttons" "OK,Cancel" "$(fact buttons <<<"$facts")"
keys Escape
wait_gone "$box_wid" "the note"
wait_page "$setup_exe" "Destination Folder"
keys Escape
wait_message_box "$setup_exe" "the question whether to quit"
keys Return
rc=0
wine_wait "$wizard_pid" 60 || rc=$?
expect_eq "the cancelled installer's exit code" 1 "$rc"
expect_true "nothing in C:\\Other2" test ! -e "$drive_c/Other2"
expect_eq "every user's entry still names Program Files" 'C:\Program Files\min_max' \
  "$(reg_value "$machine_key" InstallLocation)"

# --- upgrades -------------------------------------------------------------------

step "a later version, signed: it replaces this one in place, and this one does not replace it"
IFS=. read -r major minor patch <<<"$version"
later_version=$major.$minor.$((patch + 1))
later_work=$(session_dir)/later
mkdir -p "$later_work"
signing_log=$E2E_ARTIFACTS/$E2E_NAME-later-build.log
# A throwaway certificate of its own, which the verification trusts.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=min_max test signing" \
  -keyout "$later_work/key.pem" -out "$later_work/certificate.pem" >"$signing_log" 2>&1
later_installer=$later_work/min_max-$later_version-setup.exe
sh "$here/make_installer.sh" "$makensis" "$strip" "$program_built_unstripped" "$icon_file" "$sidebar_file" \
  "$later_version" \
  "$publisher" "$copyright" "$later_work" "$later_installer" "$later_work/certificate.pem" "$later_work/key.pem" \
  >>"$signing_log" 2>&1 || die "the later installer was not made (see $signing_log)"
signed() { osslsigncode verify -CAfile "$later_work/certificate.pem" -in "$1" >>"$signing_log" 2>&1; }
for file in "$later_installer" "$later_work/program/uninstall.exe" "$later_work/program/min_max.exe"; do
  expect_true "$(basename "$file") of $later_version: its signature verifies" signed "$file"
done
unsigned() { ! osslsigncode extract-signature -in "$1" -out "$later_work/none.p7" >>"$signing_log" 2>&1; }
expect_true "the release built without a key is unsigned" unsigned "$installer"
install_silently "$later_version over $version" 0 "$later_installer" /S
expect_eq "the entry's version" "$later_version" "$(reg_value "$machine_key" DisplayVersion)"
expect_eq "the entry's folder, as before" 'C:\Program Files\min_max' "$(reg_value "$machine_key" InstallLocation)"
expect_eq "the installed uninstaller is $later_version's" "$later_version" \
  "$(version_of "$machine_folder/uninstall.exe" ProductVersion)"
expect_true "the installed program is the signed one" signed "$machine_folder/min_max.exe"
install_silently "$version over $later_version" 3 "$installer" /S
expect_eq "the entry's version is still $later_version" "$later_version" "$(reg_value "$machine_key" DisplayVersion)"
expect_eq "the uninstaller is still $later_version's" "$later_version" \
  "$(version_of "$machine_folder/uninstall.exe" ProductVersion)"
# Interactively a question, before any page, whose default is No.
wine_spawn "$installer" >"$spawn_log" 2>&1 &
wizard_pid=$!
wait_message_box "$setup_exe" "the question about the later version"
shot downgrade-question
expect_eq "the question's buttons" "&Yes,&No" "$(fact buttons <<<"$facts")"
expect_true "the question names the later version" grep -q "min_max $later_version, a later version, is installed" \
  <<<"$(fact text <<<"$facts")"
keys Return
rc=0
wine_wait "$wizard_pid" 60 || rc=$?
expect_eq "No, the default: the installer's exit code" 3 "$rc"
expect_eq "the entry's version is still $later_version after No" "$later_version" \
  "$(reg_value "$machine_key" DisplayVersion)"
uninstall_silently "$machine_folder"
expect_true "no entry left" no_key "$machine_key"

# --- /D= as written -----------------------------------------------------------------

step "/D= with / for \\ is taken as written; a user's file in a folder it made keeps that folder"
install_silently "/D=C:/Apps2/mm" 0 "$installer" /S /D=C:/Apps2/mm
expect_true "the program in C:\\Apps2\\mm" test -f "$drive_c/Apps2/mm/min_max.exe"
expect_eq "the entry's folder" 'C:\Apps2\mm' "$(reg_value "$machine_key" InstallLocation)"
echo "mine" >"$drive_c/Apps2/notatki.txt"
uninstall_silently "$drive_c/Apps2/mm"
expect_true "the user's file in the folder the installation made stays" test -f "$drive_c/Apps2/notatki.txt"
expect_true "no entry left" no_key "$machine_key"

step "/D= with a folder that is not a full path: exit code 4, nothing installed"
for folder in 'Apps3\mm' 'C:Apps3' 'C:\Apps3\m*m' 'C:\Apps3\a:b'; do
  install_silently "/D=$folder" 4 "$installer" /S "/D=$folder"
  expect_true "/D=$folder: no entry" no_key "$machine_key"
done
expect_true "no folder made" test ! -e "$drive_c/Apps3"

finish
