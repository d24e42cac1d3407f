# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

"""Reads the program's windows over the accessibility bus as a screen reader
does, and fails, naming what it found, where a user of one would be lost: a
focusable control without a name, a field without its caption, a search whose
outcome is not said or that moves the focus, a result row that does not say
what it is, an editor window that is not a dialog, that does not put the
keyboard in its text or that Escape does not close, a Ctrl+S, Ctrl+P or
Ctrl+Q that does nothing. The keys are pressed on
the X display, as a user presses them.

Usage: read-windows.py PROGRAM FOLDER DISPLAY: starts PROGRAM in FOLDER (which
holds its crystal list) on the X display DISPLAY and the session bus this
runs on, and ends it when done. Every wait is for a condition, bounded."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

# What a condition may take at most, on a loaded machine.
PATIENCE_SECONDS = 60

# The crystal list that read-windows' caller writes: at IF 465000 and D 500,
# harmonic 1 pairs 27155000 with three receivers, harmonic 3 pairs 9230000
# with 27225000.
FIRST_PAIR = "приёмник 26690000 Гц, передатчик 27155000 Гц, гармоника 1, отклонение 0 Гц"
FIRST_HEADER = "гармоника 1, 3 пары"
OUTCOME = "найдено пар: 4"

failures = []
# The X display the program runs on.
DISPLAY = None


def fail(text):
    failures.append(text)
    print("read-windows: " + text, file=sys.stderr)


def wait_for(what, condition):
    """The first true value of condition(), polled; None after the patience."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while True:
        # The events listened to are delivered in the main loop.
        while GLib.MainContext.default().iteration(False):
            pass
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("waited in vain for " + what)
            return None
        time.sleep(0.05)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(node):
    return node.getState()


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def related(node, relation):
    """The names of the objects that stand in `relation` to node."""
    names = []
    for entry in node.getRelationSet():
        if entry.getRelationType() == relation:
            names += [entry.getTarget(i).name for i in range(entry.getNTargets())]
    return names


def press(node, action):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    fail("%s has no action %s" % (describe(node), action))


def key_binding(node):
    actions = node.queryAction()
    return actions.getKeyBinding(0) if actions.nActions else ""


def turn_screen_reader_on():
    """Says on the session bus that a screen reader runs, as one does, so that
    the program turns its accessibility on by itself."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def window(application, role, name):
    for node in children(application):
        if node is not None and node.getRole() == role and node.name == name \
                and states(node).contains(pyatspi.STATE_SHOWING):
            return node
    return None


def check_names(root):
    for node in [root] + list(descendants(root)):
        if states(node).contains(pyatspi.STATE_FOCUSABLE) and not node.name.strip():
            parent = node.parent
            fail("a focusable %s without a name, in %s" %
                 (node.getRoleName(), describe(parent) if parent else "nothing"))


def check_main_window(frame):
    check_names(frame)
    for caption in ("Промежуточная частота (Гц)", "Допустимое отклонение (Гц)"):
        field = find(frame, pyatspi.ROLE_TEXT, caption)
        if field is None:
            fail("no text field named " + caption)
        elif related(field, pyatspi.RELATION_LABELLED_BY) != [caption]:
            fail("%s is labelled by %r" % (describe(field),
                                           related(field, pyatspi.RELATION_LABELLED_BY)))
    for caption in ("Список кварцев", "Приемник / Передатчик"):
        if find(frame, pyatspi.ROLE_LIST, caption) is None:
            fail("no list named " + caption)
        label = find(frame, pyatspi.ROLE_LABEL, caption)
        if label is None or related(label, pyatspi.RELATION_LABEL_FOR) != [caption]:
            fail("the caption %s labels nothing" % caption)
    for note in ("О программе", "Авторы"):
        node = find(frame, pyatspi.ROLE_TEXT, note)
        if node is None or states(node).contains(pyatspi.STATE_EDITABLE):
            fail("no read-only note named " + note)
    for entry, key in (("Сохранить", "Ctrl+S"), ("Печать", "Ctrl+P"), ("Выход", "Ctrl+Q")):
        node = find(frame, pyatspi.ROLE_MENU_ITEM, entry)
        if node is None or key_binding(node) != key:
            fail("the menu entry %s has the key %r, not %s" %
                 (entry, key_binding(node) if node else None, key))


class Listener:
    """What a screen reader hears: where the focus goes, from the events of
    the objects that gain it, and what shows. Made before the program
    starts, so that the program knows from its start that these events are
    listened to."""

    def __init__(self):
        self.focus = None
        self.source = None
        self.moves = []
        self.shown = []
        self.events = Atspi.EventListener.new(self.heard)
        for event in ("object:state-changed:focused", "object:state-changed:showing"):
            self.events.register(event)

    def heard(self, event):
        if not event.detail1:
            return
        try:
            heard = (event.source.name, event.source.getRoleName())
        except GLib.Error:
            return  # from a program that has ended since
        if event.type.startswith("object:state-changed:focused"):
            self.source = event.source
            self.focus = heard
            self.moves.append(heard)
        else:
            self.shown.append((heard[1], heard[0]))


def xdotool(*arguments):
    """What xdotool prints, run on the program's display."""
    return subprocess.run(["xdotool"] + list(arguments), capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=DISPLAY), check=False).stdout


def keys(*names):
    xdotool("key", *names)


def check_keyboard(frame, pid, listener):
    """Tab to Найти, Space: the outcome is said and the focus stays; Shift+Tab
    back to the results, Down to the first pair, which says what it is."""
    window = wait_for("the program's X window", lambda: xdotool(
        "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^Тампел$").split())
    if window is None:
        return
    # Without a window manager the keyboard goes where it is put.
    xdotool("windowfocus", "--sync", window[0])
    if wait_for("the focus in the crystal list",
                lambda: listener.focus == ("Список кварцев", "list")) is None:
        fail("the focus is on %r" % (listener.focus,))
        return
    keys("Tab", "Tab", "Tab")
    if wait_for("the focus on Найти", lambda: listener.focus == ("Найти", "push button")) is None:
        fail("three Tabs lead to %r" % (listener.focus,))
        return
    listener.moves.clear()
    keys("space")
    if wait_for("the outcome said after Space",
                lambda: ("notification", OUTCOME) in listener.shown) is None:
        fail("Space on Найти showed %r" % listener.shown)
    if listener.moves:
        fail("the focus moved during the search: %r" % listener.moves)
    keys("shift+Tab", "shift+Tab", "Down")
    # Entering the list makes its first row current; Down goes to the next.
    if wait_for("the focus on the first pair",
                lambda: listener.focus == ("26690000 / 27155000", "list item")) is None:
        fail("Shift+Tab twice and Down lead to %r" % (listener.focus,))
        return
    # What a screen reader says of the row it comes to: its name and its
    # description.
    row = listener.source
    if row.description != FIRST_PAIR:
        fail("the first pair's row is described as %r" % row.description)


def check_search(frame, listener):
    find_button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Найти")
    results = find(frame, pyatspi.ROLE_LIST, "Приемник / Передатчик")
    if find_button is None or results is None:
        fail("no Find button or no result list")
        return
    # Said again for the same outcome.
    listener.shown.clear()
    press(find_button, "Press")
    if wait_for("the outcome of the search said again",
                lambda: ("notification", OUTCOME) in listener.shown) is None:
        fail("the search again showed %r" % listener.shown)
    if results.description != OUTCOME:
        fail("the result list's description is %r" % results.description)
    rows = wait_for("the result rows", lambda: children(results) if results.childCount else None)
    if rows is None:
        return
    check_names(results)
    shown = [(row.name, row.description) for row in rows[:2]]
    if shown != [("1 Гармоника", FIRST_HEADER), ("26690000 / 27155000", FIRST_PAIR)]:
        fail("the first result rows read %r" % shown)


def check_editor(application, frame, listener):
    crystals = find(frame, pyatspi.ROLE_MENU_ITEM, "Кварцы")
    if crystals is None:
        fail("no menu entry Кварцы")
        return
    press(crystals, "Press")
    editor = wait_for("the editor, a dialog",
                      lambda: window(application, pyatspi.ROLE_DIALOG, "Кварцы"))
    if editor is None:
        print("read-windows: the program's windows: %s" %
              [describe(node) for node in children(application)], file=sys.stderr)
        return
    check_names(editor)
    text = ("Список кварцев", "text")
    if wait_for("the focus in the editor's text", lambda: listener.focus == text) is None:
        fail("the editor shows with the focus on %r" % (listener.focus,))
        return
    keys("Escape")
    if wait_for("the editor closed by Escape",
                lambda: window(application, pyatspi.ROLE_DIALOG, "Кварцы") is None) is None:
        fail("Escape left the editor open")


def focus_main_window(pid):
    """Gives the main window the keyboard; false when it is not shown."""
    window = xdotool("search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                     "^Тампел$").split()
    if not window:
        fail("the main window is not shown")
        return False
    xdotool("windowfocus", "--sync", window[0])
    return True


def dialogs(application):
    return [node.name for node in children(application) if node is not None
            and node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)
            and states(node).contains(pyatspi.STATE_SHOWING)]


def check_menu_keys(application, pid):
    """After a search, Ctrl+S and Ctrl+P open the save and the print dialog,
    which Escape closes."""
    for key in ("ctrl+s", "ctrl+p"):
        if not focus_main_window(pid):
            return
        keys(key)
        opened = wait_for("a dialog opened by " + key, lambda: dialogs(application))
        if opened is None:
            return
        keys("Escape")
        if wait_for("the dialog %r closed by Escape" % opened,
                    lambda: not dialogs(application)) is None:
            return


def check_quit(pid, tampel):
    """Ctrl+Q in the main window ends the program."""
    if not focus_main_window(pid):
        return
    keys("ctrl+q")
    if wait_for("the program ended by Ctrl+Q", lambda: tampel.poll() is not None) is None:
        return
    if tampel.returncode != 0:
        fail("the program ended by Ctrl+Q with %d" % tampel.returncode)


def main():
    global DISPLAY
    program, folder, DISPLAY = sys.argv[1:4]
    turn_screen_reader_on()
    listener = Listener()
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=DISPLAY)
    environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    tampel = subprocess.Popen([program], cwd=folder, env=environment)
    try:
        application = wait_for("the program on the accessibility bus",
                               lambda: application_of(tampel.pid))
        frame = application and wait_for(
            "the main window", lambda: window(application, pyatspi.ROLE_FRAME, "Тампел"))
        if frame is not None:
            check_main_window(frame)
            check_keyboard(frame, tampel.pid, listener)
            check_search(frame, listener)
            check_menu_keys(application, tampel.pid)
            check_editor(application, frame, listener)
            check_quit(tampel.pid, tampel)
    finally:
        tampel.terminate()
        tampel.wait()
    if failures:
        sys.exit(1)
    print("read-windows: every control named, the outcome said, rows described, "
          "the focus kept, the menu's keys work, the editor a dialog that Escape closes")


main()
