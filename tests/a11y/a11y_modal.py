"""What a screen reader's actions do while a modal box of min_max is open,
and what it hears between the input dialog and the error box after it.
Run without a window manager: one that gives the keyboard back to the last
window when the dialog goes (openbox's focusLast, Windows' owner) makes
that window active in between by itself, whatever the program does.

Usage: a11y_modal.py <pid of min_max>
Prints one "ok"/"FAIL" line per expectation; exits 1 if any failed.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, __file__.rsplit("/", 1)[0])
import a11y_tree as t  # noqa: E402

heard = []


def hear(event):
    try:
        source = t.describe(event.source)
    except Exception:  # gone by the time it is asked
        source = "gone"
    heard.append((event.type, source, event.detail1))


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe):
    return t.wait_for(what, lambda: (pump(), probe())[1])


def windows(app, name):
    return [w for w in app if w is not None and w.name == name]


def landed(button):
    """Qt carries a press out as an animated click: the button is down
    until the click has run."""
    return not button.getState().contains(pyatspi.STATE_PRESSED)


def main():
    pid = int(sys.argv[1])
    app = wait_for("min_max is on the accessibility bus", lambda: t.the_app(pid))
    frame = wait_for("the main window is in the tree", lambda: t.top_window(app, "Form1"))
    buttons = {name: wait_for(f"a button {name!r}", lambda name=name: t.one(frame, pyatspi.ROLE_PUSH_BUTTON, name))
               for name in ("Wprowadz dane", "Oblicz", "Koniec")}
    minimum = wait_for("the box 'Minimum'", lambda: t.one(frame, pyatspi.ROLE_TEXT, "Minimum"))
    pyatspi.Registry.registerEventListener(hear, "window:activate", "object:state-changed:focused")

    print("--- presses on the main window's buttons while the input dialog is open")
    t.press(buttons["Wprowadz dane"])
    dialog = wait_for("the input dialog opens", lambda: t.top_window(app, "Wprowadz liczbe"))
    for name in ("Oblicz", "Wprowadz dane", "Koniec"):
        t.press(buttons[name])
        wait_for(f"the press on {name!r} has landed", lambda name=name: landed(buttons[name]))
        pump()
        t.check(f"after a press on {name!r}: one input dialog", 1, len(windows(app, "Wprowadz liczbe")))
        t.check(f"after a press on {name!r}: no error box", 0, len(windows(app, "min_max")))
    entry = wait_for("the dialog's edit box", lambda: t.one(dialog, pyatspi.ROLE_TEXT, "Podaj liczbe n"))
    entry.queryEditableText().setTextContents("5")
    t.press(t.one(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for("the input dialog closes", lambda: not windows(app, "Wprowadz liczbe"))
    t.check("the program still runs after the press on 'Koniec'", True, t.the_app(pid) is not None)

    print("--- keys typed right after a press that opens the dialog")
    t.press(buttons["Wprowadz dane"])
    subprocess.run(["xdotool", "type", "--delay", "0", "--", "-12"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "0", "Return"], check=True)
    wait_for("the input dialog opens and closes again",
             lambda: landed(buttons["Wprowadz dane"]) and not windows(app, "Wprowadz liczbe"))
    t.check("the box 'Minimum' got none of the keys", "", t.text_of(minimum))
    t.press(buttons["Oblicz"])
    t.settle(lambda: t.text_of(minimum) == "-12")
    t.check("the entries 5 and -12 give the minimum -12", "-12", t.text_of(minimum))

    print("--- from the input dialog's Cancel to its error box, as a screen reader hears it")
    t.press(buttons["Wprowadz dane"])
    dialog = wait_for("the input dialog opens", lambda: t.top_window(app, "Wprowadz liczbe"))
    cancel = wait_for("the dialog's Cancel", lambda: t.one(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
    wait_for("the dialog's edit box has the focus", lambda: t.focused(dialog) is not None)
    pump()
    del heard[:]
    t.press(cancel)
    alert = wait_for("the error box opens", lambda: t.top_window(app, "min_max"))
    ok = wait_for("the error box's OK has the focus",
                  lambda: (lambda b: b if b is not None and b.getState().contains(pyatspi.STATE_FOCUSED) else None)(
                      t.one(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")))
    pump()
    t.check("no activation of the main window before the error box", [],
            [e for e in heard if e[0].startswith("window:activate") and e[1] == t.shown(pyatspi.ROLE_FRAME, "Form1")])
    t.check("no focus on the main window's controls before the error box", [],
            [e for e in heard if e[0].startswith("object:state-changed:focused") and e[2] == 1 and
             e[1] in (t.shown(pyatspi.ROLE_PUSH_BUTTON, n) for n in buttons)])
    t.press(ok)
    wait_for("the error box closes", lambda: t.top_window(app, "min_max") is None)

    print("--- Koniec, pressed by its action")
    t.press(buttons["Koniec"])
    return 1 if t.failures else 0


if __name__ == "__main__":
    sys.exit(main())
