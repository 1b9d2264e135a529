"""Reads min_max's accessible tree over AT-SPI, as a screen reader does, and
works the program through it: buttons pressed by their actions, a number
typed into the input dialog through its editable text.

Usage: a11y_tree.py <pid of min_max>
Prints one "ok"/"FAIL" line per expectation; exits 1 if any failed.
"""
import os
import sys
import time

import pyatspi

WAIT = float(os.environ.get("E2E_WAIT", "20"))
failures = 0


def check(what, expected, actual):
    global failures
    if expected == actual:
        print(f"ok   {what}")
    else:
        failures += 1
        print(f"FAIL {what}\n       expected: {expected!r}\n       actual:   {actual!r}")


def fatal(what):
    print(f"FAIL {what}")
    sys.exit(1)


def wait_for(what, probe):
    """Polls probe() until it gives something true; fatal after WAIT seconds."""
    end = time.monotonic() + WAIT
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under us while a window comes or goes
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fatal(f"{what} (waited {WAIT:.0f} s)")
        time.sleep(0.05)


def settle(probe):
    """Polls probe() until it holds or WAIT seconds have passed; the checks
    that follow tell what did not come."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        try:
            if probe():
                return
        except Exception:
            pass
        time.sleep(0.05)


def descendants(acc):
    for child in acc:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def role_of(value):
    """A role by its value, named by pyatspi's own table of the values: the
    names at-spi2-core gives (getRoleName) change between its versions
    ("push button" became "button"), the values do not."""
    try:
        return str(pyatspi.Role(int(value)))
    except KeyError:
        return f"role {int(value)}"


def describe(acc):
    return f"{role_of(acc.getRole())} {acc.name!r}" if acc is not None else "nothing"


def shown(role, name):
    """What describe() gives for an accessible of that role and name."""
    return f"{role_of(role)} {name!r}"


def the_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def top_window(app, name):
    for window in app:
        if window is not None and window.name == name:
            return window
    return None


def one(within, role, name):
    found = [a for a in descendants(within) if a.getRole() == role and a.name == name]
    return found[0] if len(found) == 1 else None


def related(acc, relation):
    for r in acc.getRelationSet():
        if r.getRelationType() == relation:
            return [describe(r.getTarget(i)) for i in range(r.getNTargets())]
    return []


def focused(within):
    for acc in descendants(within):
        if acc.getState().contains(pyatspi.STATE_FOCUSED):
            return acc
    return None


def press(button):
    action = button.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fatal(f"{describe(button)} has no press action (it has {names})")


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def main():
    pid = int(sys.argv[1])
    app = wait_for("min_max is on the accessibility bus", lambda: the_app(pid))
    frame = wait_for("the main window is in the tree", lambda: top_window(app, "Form1"))

    print("--- the main window as a screen reader sees it")
    check("the main window's role", role_of(pyatspi.ROLE_FRAME), role_of(frame.getRole()))
    heading = "Wyznaczanie minimum, maksimum oraz sredniej n"
    check("the heading is a label", shown(pyatspi.ROLE_LABEL, heading),
          describe(one(frame, pyatspi.ROLE_LABEL, heading)))
    boxes = {}
    for name in ("Minimum", "Maksimum", "Srednia"):
        label = one(frame, pyatspi.ROLE_LABEL, name)
        box = one(frame, pyatspi.ROLE_TEXT, name)
        check(f"a label {name!r}", shown(pyatspi.ROLE_LABEL, name), describe(label))
        check(f"a text box named {name!r}", shown(pyatspi.ROLE_TEXT, name), describe(box))
        if label is None or box is None:
            continue
        boxes[name] = box
        check(f"box {name!r} is labelled by its label", [shown(pyatspi.ROLE_LABEL, name)],
              related(box, pyatspi.RELATION_LABELLED_BY))
        check(f"label {name!r} is the label for its box", [shown(pyatspi.ROLE_TEXT, name)],
              related(label, pyatspi.RELATION_LABEL_FOR))
        check(f"box {name!r} is editable", True,
              "EditableText" in pyatspi.listInterfaces(box))
    buttons = {}
    for name in ("Wprowadz dane", "Oblicz", "Koniec"):
        buttons[name] = one(frame, pyatspi.ROLE_PUSH_BUTTON, name)
        check(f"a push button {name!r}", shown(pyatspi.ROLE_PUSH_BUTTON, name), describe(buttons[name]))
    if None in buttons.values() or len(boxes) != 3:
        fatal("the window's controls are not all there; stopping before the entries")
    check("the focus is in box 'Minimum' at the start", True,
          wait_for("a control has the focus", lambda: focused(frame)) == boxes["Minimum"])

    print("--- entries through the input dialog, buttons pressed by their actions")
    def enter(number):
        press(buttons["Wprowadz dane"])
        dialog = wait_for("the input dialog opens", lambda: top_window(app, "Wprowadz liczbe"))
        if number == "3":
            check("the input dialog's role", role_of(pyatspi.ROLE_DIALOG), role_of(dialog.getRole()))
            prompt = one(dialog, pyatspi.ROLE_LABEL, "Podaj liczbe n")
            check("the dialog's prompt is a label", shown(pyatspi.ROLE_LABEL, "Podaj liczbe n"), describe(prompt))
        entry = wait_for("the dialog's edit box is named by its prompt",
                         lambda: one(dialog, pyatspi.ROLE_TEXT, "Podaj liczbe n"))
        if number == "3":
            check("the dialog's edit box is labelled by the prompt", [shown(pyatspi.ROLE_LABEL, "Podaj liczbe n")],
                  related(entry, pyatspi.RELATION_LABELLED_BY))
            check("the dialog's edit box has the focus", True,
                  wait_for("a control of the dialog has the focus", lambda: focused(dialog)) == entry)
        entry.queryEditableText().setTextContents(number)
        check(f"the dialog's edit box holds {number}", number, text_of(entry))
        ok = one(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")
        if ok is None:
            fatal("the dialog has no push button 'OK'")
        press(ok)
        wait_for("the input dialog closes", lambda: top_window(app, "Wprowadz liczbe") is None)

    for number in ("3", "-1", "2"):
        enter(number)

    press(buttons["Oblicz"])
    expected = {"Minimum": "-1", "Maksimum": "3", "Srednia": "1,33"}
    settle(lambda: all(text_of(boxes[name]) == value for name, value in expected.items()))
    for name, value in expected.items():
        check(f"box {name!r} after 3, -1, 2 and Oblicz", value, text_of(boxes[name]))

    print("--- an error box, read and dismissed as a screen reader user does")
    enter("abc")
    alert = wait_for("an error box opens", lambda: top_window(app, "min_max"))
    check("the error box's role", role_of(pyatspi.ROLE_ALERT), role_of(alert.getRole()))
    message = "'abc' is not a valid integer value."
    check("the error box's message is a label in it", shown(pyatspi.ROLE_LABEL, message),
          describe(one(alert, pyatspi.ROLE_LABEL, message)))
    ok = one(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check("the error box's OK button has the focus", True,
          ok is not None and ok.getState().contains(pyatspi.STATE_FOCUSED))
    if ok is None:
        fatal("the error box has no push button 'OK'")
    press(ok)
    wait_for("the error box closes", lambda: top_window(app, "min_max") is None)

    print("--- Koniec, pressed by its action")
    press(buttons["Koniec"])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
