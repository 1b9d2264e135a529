#!/usr/bin/env bash
# On native Wayland: entries through the input dialog and "Oblicz": minimum,
# maximum and average in the three boxes; later entries after a compute;
# text typed into the boxes overwritten; "Oblicz" on the empty list. All by
# keys, a person's pace, each key once its window has the keyboard.
# Usage: entry_and_compute.sh <min_max> <artifacts folder>
set -euo pipefail
E2E_NAME=entry_and_compute
source "$(dirname "${BASH_SOURCE[0]}")/lib/wayland_script.sh"

entries_and_oblicz
one_entry_and_oblicz
oblicz_on_the_empty_list

finish
