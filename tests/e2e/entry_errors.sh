#!/usr/bin/env bash
# Every way of leaving the input dialog without a number (Cancel, Escape, its
# close box, Alt+F4, OK on the untouched box), invalid texts and the box's
# 255-character limit: each shows its exact error and adds nothing, so
# 5, the failures, 7 still give minimum 5 and maximum 7.
# Usage: entry_errors.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_errors
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

# The dialog is of a fixed size, with a close box only; so is the error box.
dialog_facts() {
  local hints min_size max_size
  hints=$(xprop -id "$DLG_WID" WM_NORMAL_HINTS)
  min_size=$(sed -n 's/^.*minimum size: *//p' <<<"$hints")
  max_size=$(sed -n 's/^.*maximum size: *//p' <<<"$hints")
  expect_true "the dialog has a minimum size" test -n "$min_size"
  expect_eq "the dialog's maximum size equals its minimum size" "$min_size" "$max_size"
  expect_close_box_only "$DLG_WID" "the dialog"
}
error_box_facts() { expect_close_box_only "$(wait_window min_max)" "the error box"; }

entry_errors_begin dialog_facts error_box_facts
dialog_left_without_a_number "Tab Tab space" Escape close alt+F4
invalid_texts
entry_errors_end

finish
