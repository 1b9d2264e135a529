#!/usr/bin/env bash
# Entries through the input dialog and "Oblicz" in min_max.exe under Wine:
# minimum, maximum and average in the three boxes, later entries after a
# compute, text typed into the boxes overwritten, "Oblicz" on the empty list.
# Usage: entry_and_compute.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_BUILD=$1 E2E_PROGRAM=$2 E2E_PROBE=$3 E2E_ARTIFACTS=$4 E2E_NAME=entry_and_compute
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../lib/session.sh"
wine_session_start "$E2E_BUILD"
source "$here/../../e2e/lib/person.sh"
source "$here/lib/windows_person.sh"

step "one entry 15, then Oblicz"
app_start
enter_number 15
expect_box "the entry alone changes no box" Edit1 ""
click_control Button3
shot computed-15
expect_boxes "15" 15 15 15
app_kill

step "entries 3, 1, 2, Oblicz; then text typed over the boxes, a later entry -7, Oblicz"
app_start
for n in 3 1 2; do enter_number "$n"; done
click_control Button3
expect_boxes "3, 1, 2" 1 3 2
for typed in "Edit1 100" "Edit2 abc" "Edit3 x"; do
  read -r box text <<<"$typed"
  click_control "$box"
  keys ctrl+a
  type_text "$text"
done
enter_number -7
click_control Button3
shot recomputed
expect_boxes "typed text replaced; 1, 2, 3, -7" -7 3 "-0,25"
expect_quiet "after two computes"
app_kill

step "Oblicz on the empty list"
app_start
type_text kept
click_control Button3
expect_error_box "Oblicz on the empty list" "Nie wprowadzono zadnej liczby." empty-list
expect_boxes "the boxes keep what they held" kept "" ""
expect_quiet "after the empty-list error"
app_kill

step "the title follows the program file's name: MIN_MAX.EXE is Min_max"
cp "$E2E_PROGRAM" "$(session_dir)/MIN_MAX.EXE"
use_program "$(session_dir)/MIN_MAX.EXE"
app_start
expect_eq "task-bar text of MIN_MAX.EXE" Min_max "$(probe info "$APP_HWND" | fact taskbar_text)"
click_control Button3
expect_error_box "Oblicz on the empty list in MIN_MAX.EXE" "Nie wprowadzono zadnej liczby." upper-case-name
app_kill

finish
