# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

"""Reads the program's windows over the accessibility bus as a screen reader
does, and fails, naming what it found, where a user of one would be lost: a
focusable control without a name, a field without its caption, a search whose
outcome is not said, a result row that does not say what it is, an editor
window that is not a dialog.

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


def fail(text):
    failures.append(text)
    print("read-windows: " + text, file=sys.stderr)


def wait_for(what, condition):
    """The first true value of condition(), polled; None after the patience."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while True:
        # Events (the description changes) are delivered in the main loop.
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


def check_search(frame):
    find_button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Найти")
    results = find(frame, pyatspi.ROLE_LIST, "Приемник / Передатчик")
    if find_button is None or results is None:
        fail("no Find button or no result list")
        return
    # A screen reader says a notification when it shows.
    said = []

    def heard(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            said.append(event.source.name)

    listener = Atspi.EventListener.new(heard)
    listener.register("object:state-changed:showing")
    for search in ("first", "second"):
        said.clear()
        press(find_button, "Press")
        if wait_for("the outcome of the %s search said" % search,
                    lambda: OUTCOME in said) is None:
            fail("the %s search said %r" % (search, said))
    listener.deregister("object:state-changed:showing")
    if results.description != OUTCOME:
        fail("the result list's description is %r" % results.description)
    rows = wait_for("the result rows", lambda: children(results) if results.childCount else None)
    if rows is None:
        return
    check_names(results)
    shown = [(row.name, row.description) for row in rows[:2]]
    if shown != [("1 Гармоника", FIRST_HEADER), ("26690000 / 27155000", FIRST_PAIR)]:
        fail("the first result rows read %r" % shown)


def check_editor(application, frame):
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
    if find(editor, pyatspi.ROLE_TEXT, "Список кварцев") is None:
        fail("the editor has no text named Список кварцев")


def main():
    program, folder, display = sys.argv[1:4]
    turn_screen_reader_on()
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display)
    environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    tampel = subprocess.Popen([program], cwd=folder, env=environment)
    try:
        application = wait_for("the program on the accessibility bus",
                               lambda: application_of(tampel.pid))
        frame = application and wait_for(
            "the main window", lambda: window(application, pyatspi.ROLE_FRAME, "Тампел"))
        if frame is not None:
            check_main_window(frame)
            check_search(frame)
            check_editor(application, frame)
    finally:
        tampel.terminate()
        tampel.wait()
    if failures:
        sys.exit(1)
    print("read-windows: every control named, the outcome said, rows described, "
          "the editor a dialog")


main()
