#!/usr/bin/env bash
# On native Wayland: entries through the input dialog and "Oblicz": minimum,
# maximum and average in the three boxes; later entries after a compute;
# text typed into the boxes overwritten; "Oblicz" on the empty list. All by
# keys, a person's pace, each key once its window has the keyboard.
# Usage: entry_and_compute.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_PROGRAM=$1 E2E_ARTIFACTS=$2 E2E_NAME=entry_and_compute
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
source "$here/lib/person.sh"

step "entries 3, 1, 2, then Oblicz"
app_start
keys Tab Tab Tab # "Wprowadz dane"
enter_number 3
enter_number 1
enter_number 2
shot entered
keys shift+Tab shift+Tab shift+Tab
expect_focused_box "Edit1 still empty after entries alone" ""
keys Tab Tab Tab Tab Tab space # "Oblicz"
shot computed
expect_boxes_after_oblicz "3, 1, 2" 1 3 2

step "typing into the boxes, a later entry -7, Oblicz again"
keys shift+Tab shift+Tab # from Edit3 to Edit1
type_text 100
keys Tab
type_text abc
keys Tab Tab # "Wprowadz dane"
enter_number -7
keys Tab Tab space # "Oblicz"
shot recomputed
expect_boxes_after_oblicz "typed text replaced; 1, 2, 3, -7 (decimal comma)" -7 3 "-0,25"
app_kill

step "one entry 15, Oblicz"
app_start
keys Tab Tab Tab
enter_number 15
keys Tab Tab space
expect_boxes_after_oblicz "15" 15 15 15
app_kill

step "Oblicz on the empty list"
app_start
type_text kept
keys Tab Tab Tab Tab Tab space # "Oblicz"
expect_error_box "Oblicz on the empty list" "Nie wprowadzono zadnej liczby." empty-list
keys Tab # the error box gave the focus back to "Oblicz"
expect_focused_box "Edit1 keeps what it held" kept
keys Tab
expect_focused_box "Edit2 keeps what it held" ""
keys Tab
expect_focused_box "Edit3 keeps what it held" ""
expect_quiet "after the empty-list error"
app_kill

finish
