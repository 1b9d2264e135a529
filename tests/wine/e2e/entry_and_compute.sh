#!/usr/bin/env bash
# Entries through the input dialog and "Oblicz" in min_max.exe under Wine:
# minimum, maximum and average in the three boxes, later entries after a
# compute, text typed into the boxes overwritten, "Oblicz" on the empty list.
# Usage: entry_and_compute.sh <build dir> <min_max.exe> <probe.exe> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_and_compute
source "$(dirname "${BASH_SOURCE[0]}")/lib/windows_script.sh"

entries_and_oblicz
one_entry_and_oblicz
oblicz_on_the_empty_list

step "the title follows the program file's name: MIN_MAX.EXE is Min_max"
cp "$E2E_PROGRAM" "$(session_dir)/MIN_MAX.EXE"
use_program "$(session_dir)/MIN_MAX.EXE"
app_start
expect_eq "task-bar text of MIN_MAX.EXE" Min_max "$(probe info "$APP_HWND" | fact taskbar_text)"
press Button3
expect_error_box "Oblicz on the empty list in MIN_MAX.EXE" "$EMPTY_LIST_MESSAGE" upper-case-name
app_kill

finish
