"""The context menu of an edit box as a screen reader reads it over AT-SPI,
opened from the keyboard: by the Menu key in the box 'Minimum', by
Shift+F10 in the input dialog's box. Its entries are those the box shows under the
program's environment (the desktop's language, LANGUAGE and the LC_*
variables), which widget_context_menu checks against Qt's own translation,
and not the English ones.

Usage: context_menu.py <pid of min_max> <widget_context_menu>
Prints one "ok"/"FAIL" line per expectation; exits 1 if any failed.
"""
import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

import a11y_tree as tree


def entries_shown(probe, environment):
    """The entries of the menus as the widget suite's probe reads them off
    the boxes, offscreen, under `environment`: the text a screen reader
    reads is the entry's without its mnemonic mark and shortcut."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", **environment)
    env.pop("DISPLAY", None)
    out = subprocess.run([probe, "--probe-menus"], env=env, capture_output=True, text=True, check=True).stdout
    return [line.split(" ", 2)[2].replace("&", "") for line in out.splitlines()
            if line.startswith("entry Edit1 ")]


# A popup menu is no child of the application in the tree (Qt leaves its
# popups out): a screen reader learns of it from its being shown, as here.
shown_menus = []


def on_showing(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
        shown_menus.append(event.source)


def menu_shown():
    GLib.MainContext.default().iteration(False)
    return shown_menus[-1] if shown_menus else None


def closed(menu):
    try:
        return not menu.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone from the bus
        return True


def menu_reads(what, key, expected, english):
    """The key opens the focused box's menu; its items are read and Escape
    closes it again."""
    shown_menus.clear()
    subprocess.run(["xdotool", "key", key], check=True)
    menu = tree.wait_for(f"{key} opens {what}'s menu", menu_shown)
    # Each item's name is its text and its shortcut, a tab between.
    items = [i.name.split("\t")[0] for i in tree.descendants(menu) if i.getRole() == pyatspi.ROLE_MENU_ITEM]
    tree.check(f"{what}'s menu reads as the box shows it", expected, items)
    tree.check(f"{what}'s menu is not English", [], [i for i in items if i in english])
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    tree.wait_for(f"Escape closes {what}'s menu", lambda: closed(menu))


def main():
    pid, probe = int(sys.argv[1]), sys.argv[2]
    expected = entries_shown(probe, {})
    english = entries_shown(probe, {"LC_ALL": "C.UTF-8", "LC_MESSAGES": "", "LANG": "", "LANGUAGE": ""})
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    app = tree.wait_for("min_max is on the accessibility bus", lambda: tree.the_app(pid))
    frame = tree.wait_for("the main window is in the tree", lambda: tree.top_window(app, "Form1"))
    box = tree.wait_for("the box 'Minimum'", lambda: tree.one(frame, pyatspi.ROLE_TEXT, "Minimum"))
    tree.wait_for("the box 'Minimum' has the focus", lambda: tree.focused(frame) == box)

    print("--- the menu of the box 'Minimum'")
    menu_reads("the box 'Minimum'", "Menu", expected, english)
    tree.check("the focus is back in the box 'Minimum'", True,
               tree.wait_for("a control has the focus", lambda: tree.focused(frame)) == box)

    print("--- the menu of the input dialog's box")
    tree.press(tree.wait_for("the button 'Wprowadz dane'",
                             lambda: tree.one(frame, pyatspi.ROLE_PUSH_BUTTON, "Wprowadz dane")))
    dialog = tree.wait_for("the input dialog opens", lambda: tree.top_window(app, "Wprowadz liczbe"))
    entry = tree.wait_for("the dialog's box", lambda: tree.one(dialog, pyatspi.ROLE_TEXT, "Podaj liczbe n"))
    tree.wait_for("the dialog's box has the focus", lambda: tree.focused(dialog) == entry)
    menu_reads("the dialog's box", "shift+F10", expected, english)
    entry.queryEditableText().setTextContents("1")
    tree.press(tree.wait_for("the dialog's OK", lambda: tree.one(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")))
    tree.wait_for("the input dialog closes", lambda: tree.top_window(app, "Wprowadz liczbe") is None)

    print("--- Koniec, pressed by its action")
    tree.press(tree.one(frame, pyatspi.ROLE_PUSH_BUTTON, "Koniec"))
    return 1 if tree.failures else 0


if __name__ == "__main__":
    sys.exit(main())
