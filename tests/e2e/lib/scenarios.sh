# What a person does with min_max and what must come of it, the same on
# every window system: each function is one step of a test, written once
# for the scripts of every window system that runs it (tests/e2e/ for X11,
# tests/wayland/, tests/wine/e2e/). Everything here goes through
# person.sh and the window system's primitives (x11_person.sh,
# tests/wayland/lib/wayland_person.sh, tests/wine/e2e/lib/windows_person.sh).
# Sourced after the window system's person file.

EMPTY_LIST_MESSAGE="Nie wprowadzono zadnej liczby."
not_an_integer() { printf "'%s' is not a valid integer value." "$1"; }

# --- the start and the keyboard ----------------------------------------------

# In a window just started: typing lands in Edit1; Enter in a box and
# Escape in the window press nothing.
typed_at_start_lands_in_edit1() {
  type_text 7
  keys Return Escape
  expect_box "typed at start lands in Edit1" Edit1 7
  expect_box "Edit2 empty at start" Edit2 ""
  expect_box "Edit3 empty at start" Edit3 ""
  expect_quiet "Enter in an edit box and Escape in the window"
}

# Tab round the tab order, text typed on the way; Shift+Tab back over the
# buttons to Edit3; Tab from "Wprowadz dane" to "Koniec", which ends with 0.
tab_order_forwards_and_backwards() {
  step "Tab forwards: Edit1, Edit2, Edit3, Wprowadz dane, Koniec, Oblicz, Edit1"
  app_start
  type_text a
  keys Tab
  type_text b
  keys Tab
  type_text c
  keys Tab space # on "Wprowadz dane"
  wait_dialog
  type_text 4
  keys Return
  dialog_closed
  wait_focus "$APP_WID" "the main window after the dialog"
  keys Tab Tab space # over "Koniec" to "Oblicz": fills the boxes with 4
  keys Tab # round to Edit1; its whole text selected, so typing replaces it
  type_text e
  shot tab-forwards
  focus_is Edit1
  expect_focused_box "Tab from Oblicz wraps to Edit1, its text selected" e

  step "Shift+Tab backwards: Oblicz, Koniec, Wprowadz dane, Edit3"
  keys shift+Tab space # "Oblicz" again: Edit1 back to 4
  keys shift+Tab shift+Tab space # "Wprowadz dane"
  wait_dialog
  keys Escape
  expect_error_box "Escape in the dialog" "$(not_an_integer "")" escape-error
  keys shift+Tab # from "Wprowadz dane", where the error box gave the focus back, to Edit3
  type_text z
  shot tab-backwards
  focus_is Edit3
  expect_focused_box "Edit3, reached backwards and typed over" z
  expect_box "Edit2 after Oblicz" Edit2 4
  expect_box "Edit1 after Tab, typing, Shift+Tab to Oblicz" Edit1 4
  focus_control Edit3
  keys Tab Tab space # from Edit3 over "Wprowadz dane" to "Koniec"
  app_wait_exit
  expect_eq "Tab from Wprowadz dane reaches Koniec, which ends with 0" 0 "$APP_RC"
}

# On the buttons Right and Down move forwards, Left and Up backwards.
arrow_keys_on_the_buttons() {
  step "arrow keys on the buttons: Right and Down forwards, Left and Up backwards"
  app_start
  keys Tab Tab Tab # "Wprowadz dane"
  keys Down Right space # "Koniec", then "Oblicz" on the empty list
  expect_error_box "Down, Right to Oblicz" "$EMPTY_LIST_MESSAGE" arrows-error
  keys Left Up space # back over "Koniec" to "Wprowadz dane"
  wait_dialog
  type_text 9
  keys Return
  dialog_closed
  wait_focus "$APP_WID" "the main window after the dialog"
  keys Right space # "Koniec"
  app_wait_exit
  expect_eq "Right from Wprowadz dane reaches Koniec, which ends with 0" 0 "$APP_RC"
}

# --- entries and Oblicz ---------------------------------------------------------

# Entries, then Oblicz; text typed over the boxes, a later entry, Oblicz
# again, which writes over that text. The program runs on.
entries_and_oblicz() {
  step "entries 3, 1, 2, then Oblicz"
  app_start
  enter_number 3
  enter_number 1
  enter_number 2
  shot entered
  expect_box "Edit1 still empty after entries alone" Edit1 ""
  press Button3
  shot computed
  expect_boxes "3, 1, 2" 1 3 2

  step "typing into the boxes, a later entry -7, Oblicz again"
  type_into Edit1 100
  type_into Edit2 abc
  type_into Edit3 x
  enter_number -7
  press Button3
  shot recomputed
  expect_boxes "typed text replaced; 1, 2, 3, -7 (decimal comma)" -7 3 "-0,25"
  expect_quiet "after two computes"
  app_kill
}

one_entry_and_oblicz() {
  step "one entry 15, Oblicz"
  app_start
  enter_number 15
  press Button3
  expect_boxes "15" 15 15 15
  app_kill
}

oblicz_on_the_empty_list() {
  step "Oblicz on the empty list"
  app_start
  type_text kept
  press Button3
  expect_error_box "Oblicz on the empty list" "$EMPTY_LIST_MESSAGE" empty-list
  expect_boxes "the boxes keep what they held" kept "" ""
  expect_quiet "after the empty-list error"
  app_kill
}

# --- entries that fail ----------------------------------------------------------

# In a program started for the entry errors: 5 entered, then the dialog
# opened and looked at by `dialog_facts`, OK on its untouched box, the
# error box looked at by `error_box_facts` before it is read.
entry_errors_begin() { # dialog_facts error_box_facts
  app_start
  enter_number 5
  step "the dialog, and OK on its untouched box"
  press Button1
  wait_dialog
  shot dialog
  "$1"
  keys Return # OK on the untouched, empty box
  dialog_closed
  "$2"
  expect_error_box "OK on the untouched dialog" "$(not_an_integer "")" untouched-ok
}

# Opens the dialog, types 8 (which must not count), leaves it each way
# given: keys, or `close` for the close that the window system offers (its
# close box, or the compositor's close).
dialog_left_without_a_number() { # way...
  step "the dialog left without a number: $(printf '%s, ' "$@" | sed 's/, $//'), 8 typed each time"
  local way name
  for way in "$@"; do
    case $way in
      "Tab Tab space") name="Cancel (Tab, Tab from the edit box)" ;;
      close) name="the dialog closed by the window system" ;;
      *) name="$way on the dialog" ;;
    esac
    press Button1
    wait_dialog
    type_text 8
    if [ "$way" = close ]; then
      close_dialog
    else
      local stroke
      read -r -a stroke <<<"$way"
      keys "${stroke[@]}"
    fi
    dialog_closed
    expect_error_box "$name" "$(not_an_integer "")" "${way// /-}"
  done
}

invalid_texts() {
  step "invalid texts"
  local text
  for text in 12a "12 " " - 4" 2147483648; do
    press Button1
    wait_dialog
    type_text "$text"
    keys Return
    dialog_closed
    expect_error_box "the text $(printf '%q' "$text")" "$(not_an_integer "$text")" invalid
  done

  step "the dialog's edit box takes at most 255 characters"
  local typed
  typed=$(printf '1%.0s' {1..300})
  press Button1
  wait_dialog
  E2E_KEY_DELAY=4 type_text "$typed"
  shot long-text-typed
  keys Return
  dialog_closed
  expect_error_box "300 characters typed" "$(not_an_integer "${typed:0:255}")" long-text
}

entry_errors_end() {
  step "the failures added nothing: 5, (failures), 7"
  enter_number 7
  press Button3
  shot computed
  expect_boxes "after 5, the failures, 7" 5 7 6
  app_kill
}

# --- the program's end ----------------------------------------------------------

# Where a window system checks more of the end than its exit code (under
# Wine, that no box showed on the way), it begins to watch here and checks
# in expect_end.
end_watch_start() { :; }

expect_end() { # what
  app_wait_exit
  expect_eq "$1: exit code" 0 "$APP_RC"
}

koniec_with_numbers_entered() {
  step "Koniec, with numbers entered and text in the boxes"
  app_start
  type_text 12
  enter_number 4
  end_watch_start
  press Button2
  expect_end "Koniec"
}

# The system's announcement of the end, with nothing open and while the
# input dialog is: the dialog taken down by the end answers nothing, so no
# entry is converted and no error box is made on the way out, however
# briefly.
end_by_signals() {
  local signal log owner
  for signal in TERM HUP; do
    step "SIG$signal"
    app_start
    end_watch_start
    kill -"$signal" "$APP_PID"
    expect_end "SIG$signal"
  done
  for signal in TERM HUP; do
    step "SIG$signal while the input dialog is open"
    app_start
    log=$(app_log)
    press Button1
    wait_dialog
    type_text 8
    owner=$(app_owner)
    windows_watch_start
    end_watch_start
    kill -"$signal" "$APP_PID"
    expect_end "SIG$signal during the dialog"
    expect_eq "SIG$signal during the dialog: windows made after the signal" "" "$(windows_made "$owner")"
    expect_eq "SIG$signal during the dialog: no error box left" "" "$(window_named min_max)"
    expect_eq "SIG$signal during the dialog: no error text on stderr" "" "$(grep -F 'valid integer' "$log" || true)"
  done
}

# --- the layout at a scale ----------------------------------------------------

# What the widget suite's layout probe (the program's window on the real
# backend, run with --probe-layout) wrote of one scale, its output shown:
# it ended with 0, drew at the device pixel ratio wanted, found nothing cut
# or covered, and checked the input dialog and the error box too.
expect_layout_probe_clean() { # name status output ratio [how the long entry's box went: checked]
  cat "$3"
  [ "$2" -eq 0 ] || die "$1: the probe ended with $2: $(cat "$3.err")"
  grep -q '^ratio ' "$3" || die "$1: the probe said nothing of the screen"
  [ "$(awk '/^ratio / { print $2 }' "$3")" = "$4" ] || die "$1: not drawn at a device pixel ratio of $4"
  grep -q '^fault:' "$3" && die "$1: $(grep '^fault:' "$3" | tr '\n' ' ')"
  grep -qx 'dialog checked' "$3" && grep -qx 'error box checked' "$3" &&
    grep -qx "error box of a long entry ${5:-checked}" "$3" || die "$1: a box was not checked"
}
