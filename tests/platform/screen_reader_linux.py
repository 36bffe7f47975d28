#!/usr/bin/env python3
"""Reads and drives the stand-in window (access_probe) with pyatspi, as a
screen reader does, on a session bus of the test's own.

Usage: screen_reader_linux.py PROBE
       screen_reader_linux.py --program TIDEWELL   (the program itself, under Xvfb)

The script starts itself again inside dbus-run-session, with a runtime
folder of its own and GSettings kept in memory, so that the session bus
starts the accessibility bus launcher on demand, as a desktop session does,
and the launcher's bus starts the AT-SPI registry; the user's settings and
buses are never touched. Every wait has a time limit."""

import os
import queue
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

INNER = "TIDEWELL_SCREEN_READER_SESSION"
SESSION_LIMIT = 150  # seconds for the whole session


def run_session():
    with tempfile.TemporaryDirectory(prefix="tidewell-a11y-") as runtime:
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        env.update({INNER: "1", "XDG_RUNTIME_DIR": runtime, "GSETTINGS_BACKEND": "memory"})
        proc = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                                env=env, start_new_session=True)
        try:
            return proc.wait(timeout=SESSION_LIMIT)
        except subprocess.TimeoutExpired:
            print("the screen-reader session did not end in %d s" % SESSION_LIMIT, file=sys.stderr)
            return 1
        finally:
            # The session's daemons (bus, launcher, registry) go with it.
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__" and not os.environ.get(INNER):
    sys.exit(run_session())

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

PROGRAM = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--program" else None
PROBE = sys.argv[1] if len(sys.argv) > 1 and not PROGRAM else None


def set_enabled(on):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", on))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def accessibility_bus():
    """A connection of the test's own to the accessibility bus."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def bus_call(connection, name, path, interface, method, args=None):
    return connection.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000,
                                None).unpack()


def accessibility_bus_names():
    """The connections on the accessibility bus, as its daemon lists them."""
    a11y = accessibility_bus()
    names = bus_call(a11y, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames")[0]
    own = a11y.get_unique_name()
    a11y.close_sync(None)
    return {n for n in names if n.startswith(":") and n != own}


def registry_applications(a11y):
    """The bus names of the applications the registry lists, asked of it
    directly (libatspi would answer from what it remembers)."""
    try:
        children = bus_call(a11y, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                            "org.a11y.atspi.Accessible", "GetChildren")[0]
    except GLib.Error:
        return set()
    return {name for name, _ in children}


def pump(seconds):
    """Lets libatspi take in the events that came, for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(test, seconds=10):
    end = time.monotonic() + seconds
    while True:
        value = test()
        if value or time.monotonic() > end:
            return value
        pump(0.05)


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.name == name:
                return app
        except Exception:  # an application that went away meanwhile
            pass
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda o: o.getRole() == role and o.name == name)


class Probe:
    """The stand-in window: its lines come through a queue; a tool's calls
    to its actions are kept apart in `calls`."""

    def __init__(self, title):
        self.proc = subprocess.Popen([PROBE, title], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     bufsize=1)
        self.lines = queue.Queue()
        self.calls = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def expect(self, prefix, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=0.05)
            except queue.Empty:
                pump(0)
                continue
            if line is None:
                raise AssertionError("the stand-in window ended while waiting for %r" % prefix)
            if line.startswith(("act ", "settext ")):
                self.calls.append(line)
            if line.startswith(prefix):
                return line
        raise AssertionError("no %r from the stand-in window in %d s" % (prefix, seconds))

    def command(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        self.expect("ok")

    def wanted(self):
        self.proc.stdin.write("wanted\n")
        self.proc.stdin.flush()
        return self.expect("wanted ") == "wanted 1"

    def call(self, line, seconds=5):
        """Waits for the toolkit call `line` the tool's request made."""
        end = time.monotonic() + seconds
        while line not in self.calls and time.monotonic() < end:
            try:
                self.expect(line, max(0.1, end - time.monotonic()))
            except AssertionError:
                break
        return line in self.calls

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


class Listener:
    """Events of the given types, as (type, source name, detail1, any_data)."""

    def __init__(self, *types):
        self.events = []
        self.types = types
        pyatspi.Registry.registerEventListener(self._on, *types)

    def _on(self, e):
        try:
            name = e.source.name
        except Exception:
            name = None
        self.events.append((e.type, name, e.detail1, e.any_data))

    def received(self, test, seconds=5):
        return wait_for(lambda: [e for e in self.events if test(e)], seconds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on, *self.types)


def announce_until_heard(probe, command, listener, test):
    """The registry tells the program of a tool's new or dropped listener on
    its own time: the announcement is repeated until heard."""
    heard = []
    end = time.monotonic() + 10
    while not heard and time.monotonic() < end:
        probe.command(command)
        heard = listener.received(test, 0.5)
    return heard


class OffUntilTurnedOn(unittest.TestCase):
    """A program started while assistive technology is off serves nothing
    and is listed nowhere, until a tool turns it on."""

    def test_nothing_is_served_until_a_tool_turns_accessibility_on(self):
        set_enabled(False)
        before = accessibility_bus_names()
        probe = Probe("Tidewell Later")
        try:
            self.assertEqual(probe.expect("started"), "started 1")
            self.assertFalse(probe.wanted())
            pump(0.5)
            self.assertEqual(accessibility_bus_names() - before, set(),
                             "the bridge connected to the accessibility bus while it was off")
            self.assertIsNone(app_named("Tidewell Later"))

            set_enabled(True)
            probe.expect("listening")  # the toolkit is asked for a tree at once
            self.assertTrue(probe.wanted(), "the bridge did not start serving when turned on")
            app = wait_for(lambda: app_named("Tidewell Later"), 10)
            self.assertIsNotNone(app, "the program is not on the desktop once accessibility is on")
            self.assertIsNotNone(find(app, pyatspi.ROLE_ENTRY, "KNO3 mass"))

            set_enabled(False)
            self.assertTrue(wait_for(lambda: not probe.wanted(), 10), "the bridge still serves once turned off")
            self.assertTrue(wait_for(lambda: app_named("Tidewell Later") is None, 10),
                            "the program stays on the desktop once accessibility is off")
        finally:
            probe.close()


class Served(unittest.TestCase):
    """A program started while assistive technology is on, read and used
    through pyatspi."""

    @classmethod
    def setUpClass(cls):
        set_enabled(True)
        cls.probe = Probe("Tidewell Test")
        assert cls.probe.expect("started") == "started 1"
        assert cls.probe.wanted()
        cls.app = wait_for(lambda: app_named("Tidewell Test"), 10)
        assert cls.app is not None, "the program is not on the desktop"

    @classmethod
    def tearDownClass(cls):
        cls.probe.close()

    def entry(self):
        return find(self.app, pyatspi.ROLE_ENTRY, "KNO3 mass")

    def test_the_application_holds_the_window_and_its_dialog(self):
        self.assertEqual(self.app.getRole(), pyatspi.ROLE_APPLICATION)
        self.assertEqual(self.app.childCount, 2)
        frame, dialog = self.app.getChildAtIndex(0), self.app.getChildAtIndex(1)
        self.assertEqual((frame.getRole(), frame.name), (pyatspi.ROLE_FRAME, "Tidewell Test"))
        self.assertEqual((dialog.getRole(), dialog.name), (pyatspi.ROLE_DIALOG, "Save recipe"))
        self.assertTrue(dialog.getState().contains(pyatspi.STATE_MODAL))
        # The dialog is the window on top.
        self.assertTrue(dialog.getState().contains(pyatspi.STATE_ACTIVE))
        self.assertFalse(frame.getState().contains(pyatspi.STATE_ACTIVE))
        self.assertEqual(dialog.parent.getRole(), pyatspi.ROLE_APPLICATION)
        self.assertEqual(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Save").getIndexInParent(), 1)

    def test_tabs_are_found_by_role_and_the_chosen_one_is_selected(self):
        tabs = pyatspi.findDescendant(self.app, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
        self.assertEqual([(t.getRole(), t.name) for t in tabs],
                         [(pyatspi.ROLE_PAGE_TAB, "Fertiliser"), (pyatspi.ROLE_PAGE_TAB, "Diary")])
        self.assertTrue(tabs[0].getState().contains(pyatspi.STATE_SELECTED))
        self.assertFalse(tabs[1].getState().contains(pyatspi.STATE_SELECTED))
        selection = tabs.querySelection()
        self.assertEqual(selection.nSelectedChildren, 1)
        self.assertEqual(selection.getSelectedChild(0).name, "Fertiliser")
        self.assertTrue(selection.selectChild(1))
        self.assertTrue(self.probe.call("act 4 4 -1"), self.probe.calls)

    def test_the_entry_reads_as_an_editable_text_with_its_states_and_place(self):
        e = self.entry()
        self.assertIsNotNone(e)
        self.assertEqual(e.description, "grams per litre")
        self.assertEqual(e.getRoleName(), "entry")
        text = e.queryText()
        self.assertEqual((text.getText(0, -1), text.characterCount), ("12.5", 4))
        self.assertEqual(text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_CHAR), ("2", 1, 2))
        states = e.getState()
        for s in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE,
                  pyatspi.STATE_FOCUSABLE, pyatspi.STATE_EDITABLE, pyatspi.STATE_SINGLE_LINE):
            self.assertTrue(states.contains(s), pyatspi.stateToString(s))
        self.assertFalse(states.contains(pyatspi.STATE_READ_ONLY))
        component = e.queryComponent()
        self.assertEqual(tuple(component.getExtents(pyatspi.DESKTOP_COORDS)), (150, 120, 200, 24))
        self.assertEqual(tuple(component.getExtents(pyatspi.WINDOW_COORDS)), (50, 70, 200, 24))
        self.assertTrue(component.contains(160, 130, pyatspi.DESKTOP_COORDS))
        self.assertFalse(component.contains(140, 130, pyatspi.DESKTOP_COORDS))

    def test_the_window_names_the_object_under_a_point(self):
        frame = self.app.getChildAtIndex(0)
        page = frame.queryComponent().getAccessibleAtPoint(160, 130, pyatspi.DESKTOP_COORDS)
        self.assertEqual((page.getRole(), page.name), (pyatspi.ROLE_PANEL, "Fertiliser"))
        hit = page.queryComponent().getAccessibleAtPoint(160, 130, pyatspi.DESKTOP_COORDS)
        self.assertEqual(hit.name, "KNO3 mass")

    def test_editing_the_entry_reaches_the_toolkit_as_whole_texts(self):
        edit = self.entry().queryEditableText()
        cases = [
            (lambda: edit.setTextContents("15"), "settext 7 15"),
            (lambda: edit.insertText(2, "0", 1), "settext 7 120.5"),
            (lambda: edit.deleteText(0, 1), "settext 7 2.5"),
        ]
        for do, call in cases:
            self.assertTrue(do())
            self.assertTrue(self.probe.call(call), "%s not in %s" % (call, self.probe.calls))

    def test_actions_reach_the_toolkit(self):
        button = find(self.app, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        action = button.queryAction()
        self.assertEqual((action.nActions, action.getName(0)), (1, "click"))
        self.assertTrue(action.doAction(0))
        self.assertTrue(self.probe.call("act 8 1 -1"), self.probe.calls)

        box = find(self.app, pyatspi.ROLE_CHECK_BOX, "Remember the bottle")
        self.assertEqual(box.queryAction().getName(0), "toggle")
        self.assertTrue(box.queryAction().doAction(0))
        self.assertTrue(self.probe.call("act 22 2 -1"), self.probe.calls)

        self.assertTrue(self.entry().queryComponent().grabFocus())
        self.assertTrue(self.probe.call("act 7 64 -1"), self.probe.calls)

    def test_the_select_offers_its_options(self):
        combo = find(self.app, pyatspi.ROLE_COMBO_BOX, "Unit")
        self.assertEqual([(o.getRole(), o.name) for o in combo],
                         [(pyatspi.ROLE_LIST_ITEM, "g"), (pyatspi.ROLE_LIST_ITEM, "mg"), (pyatspi.ROLE_LIST_ITEM, "oz")])
        states = combo.getState()
        self.assertTrue(states.contains(pyatspi.STATE_EXPANDABLE) and states.contains(pyatspi.STATE_COLLAPSED))
        self.assertEqual(combo.queryAction().getName(0), "expand")
        selection = combo.querySelection()
        self.assertEqual(selection.getSelectedChild(0).name, "g")
        self.assertTrue(selection.isChildSelected(0) and not selection.isChildSelected(2))
        self.assertTrue(selection.selectChild(2))
        self.assertTrue(self.probe.call("act 12 1 -1"), self.probe.calls)

    def test_the_table_has_its_cells_and_headers(self):
        table = find(self.app, pyatspi.ROLE_TABLE, "Results")
        t = table.queryTable()
        self.assertEqual((t.nRows, t.nColumns), (2, 2))
        cell = t.getAccessibleAt(1, 0)
        self.assertEqual((cell.getRole(), cell.queryText().getText(0, -1)), (pyatspi.ROLE_TABLE_CELL, "4.4"))
        self.assertEqual(t.getColumnHeader(1).name, "mg/l")
        self.assertEqual(t.getRowHeader(1).name, "Potassium")
        self.assertEqual((t.getColumnDescription(0), t.getRowDescription(0)), ("ppm", "Nitrate"))
        self.assertEqual(t.getAccessibleAt(0, 1).queryText().getText(0, -1), "7.5")
        tc = cell.queryTableCell()
        self.assertEqual(tuple(tc.position)[-2:], (1, 0))  # libatspi puts a success flag first
        self.assertEqual([h.name for h in tc.columnHeaderCells], ["ppm"])
        self.assertEqual([h.name for h in tc.rowHeaderCells], ["Potassium"])

    def test_the_live_result_says_so_in_its_attributes(self):
        result = find(self.app, pyatspi.ROLE_LABEL, "Nothing computed yet")
        attributes = dict(a.split(":", 1) for a in result.getAttributes())
        self.assertEqual(attributes.get("live"), "polite")
        self.assertEqual(attributes.get("container-live"), "polite")

    def test_events_after_notify_reach_a_listener(self):
        focus = Listener("object:state-changed:focused")
        names = Listener("object:property-change:accessible-name")
        checked = Listener("object:state-changed:checked")
        try:
            self.probe.command("focus 7")
            got = focus.received(lambda e: e[1] == "KNO3 mass" and e[2] == 1)
            self.assertTrue(got, focus.events)
            self.probe.command("focus 8")
            self.assertTrue(focus.received(lambda e: e[1] == "Calculate" and e[2] == 1), focus.events)
            self.assertTrue(focus.received(lambda e: e[1] == "KNO3 mass" and e[2] == 0), focus.events)

            self.probe.command("rename 6 Wet salts")
            self.assertTrue(names.received(lambda e: e[1] == "Wet salts" and e[3] == "Wet salts"), names.events)

            self.probe.command("check 22 1")
            self.assertTrue(checked.received(lambda e: e[1] == "Remember the bottle" and e[2] == 1), checked.events)
            self.assertTrue(find(self.app, pyatspi.ROLE_CHECK_BOX, "Remember the bottle").getState().contains(
                pyatspi.STATE_CHECKED))

            # A tool that knows no announcements hears the live object's
            # name change (once the registry has told the program that no
            # tool listens for announcements any more).
            heard = announce_until_heard(self.probe, "announce polite 23 Nitrate 10.2 ppm", names,
                                         lambda e: e[3] == "Nitrate 10.2 ppm")
            self.assertTrue(heard, names.events)
            self.assertEqual(heard[0][1], "Nothing computed yet")
        finally:
            focus.close()
            names.close()
            checked.close()

    def test_an_announcement_reaches_a_tool_that_listens_for_it(self):
        said = Listener("object:announcement")
        try:
            heard = announce_until_heard(self.probe, "announce assertive 23 Check the KNO3 mass", said,
                                         lambda e: e[3] == "Check the KNO3 mass")
            self.assertTrue(heard, said.events)
            self.assertEqual(heard[0][2], 2)  # assertive
        finally:
            said.close()

    def test_a_changed_entry_says_what_was_inserted_and_deleted(self):
        changes = Listener("object:text-changed")
        try:
            cases = [
                ("type 31 12.5", [("object:text-changed:insert", 0, "12.5")]),
                ("type 31 12.75", [("object:text-changed:insert", 3, "7")]),
                ("type 31 2.75", [("object:text-changed:delete", 0, "1")]),
                ("type 31 3", [("object:text-changed:delete", 0, "2.75"), ("object:text-changed:insert", 0, "3")]),
            ]
            for command, expected in cases:
                del changes.events[:]
                self.probe.command(command)
                wait_for(lambda: len(changes.events) >= len(expected), 5)
                pump(0.1)
                self.assertEqual([(t, d1, data) for t, _, d1, data in changes.events], expected, command)
            self.assertEqual(find(self.app, pyatspi.ROLE_ENTRY, "Recipe name").queryText().getText(0, -1), "3")
        finally:
            changes.close()

    def test_zz_a_registry_started_again_lists_the_program_again(self):
        a11y = accessibility_bus()
        try:
            listed = registry_applications(a11y)
            self.assertTrue(listed)
            dbus = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
            pid = bus_call(a11y, *dbus, "GetConnectionUnixProcessID", GLib.Variant("(s)", ("org.a11y.atspi.Registry",)))[0]
            os.kill(pid, signal.SIGTERM)
            self.assertTrue(wait_for(lambda: not bus_call(
                a11y, *dbus, "NameHasOwner", GLib.Variant("(s)", ("org.a11y.atspi.Registry",)))[0], 10))
            # The next question starts the registry again; the program joins it.
            self.assertTrue(wait_for(lambda: listed <= registry_applications(a11y), 10),
                            "the program is not listed by the registry started again")
        finally:
            a11y.close_sync(None)

    def test_z_a_closed_dialog_leaves_the_application(self):
        children = Listener("object:children-changed")
        try:
            self.probe.command("close-dialog")
            self.assertTrue(children.received(lambda e: e[0] == "object:children-changed:remove"), children.events)
            self.assertTrue(wait_for(lambda: self.app.childCount == 1, 5))
        finally:
            children.close()


class Program:
    """The program itself under an X server of its own, with a fresh home."""

    def __init__(self, language=None):
        self.home = tempfile.TemporaryDirectory(prefix="tidewell-home-")
        home = self.home.name
        if language:
            os.makedirs(home + "/config/Tidewell")
            with open(home + "/config/Tidewell/settings.json", "w") as f:
                f.write('{"schema_version": 1, "language": "%s", "theme": "day"}' % language)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
                   XDG_CACHE_HOME=home + "/cache", LANG="C.UTF-8")
        for name in ("LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        self.proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", PROGRAM], env=env,
                                     start_new_session=True, stdout=subprocess.DEVNULL)

    @staticmethod
    def on_desktop():
        """The program's application object once it shows its window."""
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.startswith("Tidewell") and app.childCount > 0:
                return app
        return None

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(timeout=10)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.home.cleanup()


class RealProgramLater(unittest.TestCase):
    """A screen reader started after the program, while it sits idle, reads
    its window at once."""

    def test_turned_on_later_the_idle_window_is_read_without_any_input(self):
        set_enabled(False)
        program = Program()
        try:
            time.sleep(3)  # the window shows, then waits for input that never comes
            self.assertIsNone(Program.on_desktop())
            set_enabled(True)
            app = wait_for(Program.on_desktop, 10)
            self.assertIsNotNone(app, "the program's window was not read once a tool listened")
            tabs = pyatspi.findDescendant(app, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
            self.assertIsNotNone(tabs)
            self.assertIn("Nutrient calculator", [t.name for t in tabs])
        finally:
            set_enabled(True)
            program.close()


class RealProgram(unittest.TestCase):
    """The program started while assistive technology is on: a screen reader
    finds it, opens a page, types into an entry and hears what changed."""

    @classmethod
    def setUpClass(cls):
        set_enabled(True)
        cls.program = Program()
        cls.app = wait_for(Program.on_desktop, 30)
        if cls.app is None:
            cls.program.close()
            raise AssertionError("the program is not on the desktop")

    @classmethod
    def tearDownClass(cls):
        cls.program.close()

    def test_a_tool_opens_a_page_types_a_mass_and_hears_the_changes(self):
        frame = self.app.getChildAtIndex(0)
        self.assertEqual(frame.getRole(), pyatspi.ROLE_FRAME)
        tabs = pyatspi.findDescendant(frame, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
        self.assertIsNotNone(tabs)
        names = [t.name for t in tabs]
        self.assertIn("Nutrient calculator", names)
        self.assertIn("Diary", names)

        tab = tabs.getChildAtIndex(names.index("Nutrient calculator"))
        self.assertTrue(tab.queryAction().doAction(0))
        self.assertTrue(wait_for(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), 10),
                        "the tab a tool pressed did not become the chosen one")
        page = wait_for(lambda: find(frame, pyatspi.ROLE_PANEL, "Nutrient calculator"), 10)
        self.assertIsNotNone(page, "the page of the pressed tab is not in the window")

        entry = wait_for(lambda: pyatspi.findDescendant(
            page, lambda o: o.getRole() == pyatspi.ROLE_ENTRY and o.name.endswith(" mass")), 10)
        self.assertIsNotNone(entry, "no salt's mass entry on the nutrient page")
        self.assertTrue(entry.getState().contains(pyatspi.STATE_EDITABLE))
        x, y, w, h = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertTrue(w > 0 and h > 0, (x, y, w, h))

        focus = Listener("object:state-changed:focused")
        heard = Listener("object:announcement")
        try:
            pump(1)  # the registry tells the program of the listeners
            self.assertTrue(entry.queryEditableText().setTextContents("7"))
            self.assertTrue(wait_for(lambda: entry.queryText().getText(0, -1) == "7", 10),
                            "the entry shows %r, not what the tool typed" % entry.queryText().getText(0, -1))
            # The result cards speak for themselves: what the salt adds.
            self.assertTrue(heard.received(lambda e: e[0] == "object:announcement" and "NO3" in str(e[3]), 10),
                            heard.events)
            self.assertTrue(entry.queryComponent().grabFocus())
            self.assertTrue(focus.received(lambda e: e[1] == entry.name and e[2] == 1, 10), focus.events)
            self.assertTrue(entry.getState().contains(pyatspi.STATE_FOCUSED))
        finally:
            focus.close()
            heard.close()

    def open_page(self, name):
        frame = self.app.getChildAtIndex(0)
        tabs = pyatspi.findDescendant(frame, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
        names = [t.name for t in tabs]
        tab = tabs.getChildAtIndex(names.index(name))
        self.assertTrue(tab.queryAction().doAction(0))
        page = wait_for(lambda: find(frame, pyatspi.ROLE_PANEL, name), 10)
        self.assertIsNotNone(page, "the page %s is not in the window" % name)
        return frame, page

    def test_b_a_select_is_expanded_and_an_option_chosen(self):
        _, page = self.open_page("Nutrient calculator")
        salt = wait_for(lambda: find(page, pyatspi.ROLE_COMBO_BOX, "Salt of row 1"), 10)
        self.assertIsNotNone(salt, "no select of the first row's salt")
        action = salt.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("expand", names)
        self.assertTrue(action.doAction(names.index("expand")))
        self.assertTrue(wait_for(lambda: salt.getState().contains(pyatspi.STATE_EXPANDED), 10),
                        "the select did not open")
        options = [salt.getChildAtIndex(i).name for i in range(salt.childCount)]
        k2so4 = [i for i, n in enumerate(options) if n.startswith("K2SO4")]
        self.assertTrue(k2so4, options)
        self.assertTrue(salt.querySelection().selectChild(k2so4[0]))
        self.assertTrue(wait_for(lambda: find(page, pyatspi.ROLE_ENTRY, "K2SO4 mass"), 10),
                        "choosing K2SO4 did not rename the row's mass")
        self.assertFalse(salt.getState().contains(pyatspi.STATE_EXPANDED))

    def test_c_the_co2_table_cells_read_with_their_headers(self):
        _, page = self.open_page("CO2 table")
        table = wait_for(lambda: pyatspi.findDescendant(page, lambda o: o.getRole() == pyatspi.ROLE_TABLE), 10)
        self.assertIsNotNone(table, "no table on the CO2 table page")
        t = table.queryTable()
        self.assertGreater(t.nRows, 1)
        self.assertGreater(t.nColumns, 1)
        # The default grid: KH 1 to 10 down, pH 6 to 7.6 across.
        self.assertEqual((t.nRows, t.nColumns), (10, 9))
        cell = t.getAccessibleAt(0, 0)
        self.assertIsNotNone(cell)
        self.assertEqual(cell.queryText().getText(0, -1), "30.0")  # 3 × 1 dKH × 10^(7 − 6)
        self.assertEqual(t.getColumnHeader(0).name, "6")
        self.assertEqual(t.getRowHeader(0).name, "1")
        self.assertEqual(t.getAccessibleAt(3, 5).name, "12.0")  # KH 4, pH 7

    def test_d_a_dialogs_button_is_reached_and_pressed(self):
        _, page = self.open_page("Nutrient calculator")
        show = wait_for(lambda: find(page, pyatspi.ROLE_PUSH_BUTTON, "Show calculation"), 10)
        self.assertIsNotNone(show)
        self.assertTrue(show.queryAction().doAction(0))
        dialog = wait_for(lambda: pyatspi.findDescendant(self.app, lambda o: o.getRole() == pyatspi.ROLE_DIALOG), 10)
        self.assertIsNotNone(dialog, "pressing Show calculation opened no dialog for a tool")
        buttons = [b for b in pyatspi.findAllDescendants(dialog, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
        self.assertTrue(buttons, "the dialog has no button a tool can reach")
        self.assertTrue(buttons[-1].queryAction().doAction(0))
        self.assertTrue(wait_for(lambda: pyatspi.findDescendant(
            self.app, lambda o: o.getRole() == pyatspi.ROLE_DIALOG) is None, 10), "the dialog stayed open")


class EveryPage(unittest.TestCase):
    """Every page in both languages, as a screen reader user goes through
    them: each tab pressed shows its page, whose controls a tool can name."""

    def nameless_focusable(self, root):
        out = []
        for o in pyatspi.findAllDescendants(root, lambda o: o.getState().contains(pyatspi.STATE_FOCUSABLE)):
            if not o.name and o.getRole() not in (pyatspi.ROLE_PAGE_TAB_LIST,):
                out.append(o.getRoleName())
        return out

    def test_every_page_in_both_languages(self):
        set_enabled(True)
        for language, first_tab in (("en-GB", "Nutrient calculator"), ("hr-HR", "Kalkulator hranjiva")):
            program = Program(language)
            try:
                def tab_list():
                    # The program of this language: the one closed before it
                    # may still be listed for a moment, without its window.
                    app = Program.on_desktop()
                    frame = app.getChildAtIndex(0) if app is not None else None
                    tabs = frame and pyatspi.findDescendant(
                        frame, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
                    return (frame, tabs) if tabs and first_tab in [t.name for t in tabs] else None

                found = wait_for(tab_list, 30)
                self.assertIsNotNone(found, "the program in %s is not on the desktop" % language)
                frame, tabs = found
                names = [t.name for t in tabs]
                self.assertIn(first_tab, names)
                for i, name in enumerate(names):
                    self.assertTrue(tabs.getChildAtIndex(i).queryAction().doAction(0))
                    page = wait_for(lambda: find(frame, pyatspi.ROLE_PANEL, name), 10)
                    self.assertIsNotNone(page, "%s: the page %s did not show" % (language, name))
                    controls = pyatspi.findAllDescendants(page, lambda o: o.getState().contains(
                        pyatspi.STATE_FOCUSABLE) and o.name)
                    self.assertTrue(controls, "%s: no named control on %s" % (language, name))
                    self.assertEqual(self.nameless_focusable(page), [], "%s: %s" % (language, name))
            finally:
                program.close()


if __name__ == "__main__":
    suite = unittest.TestSuite()
    loader = unittest.defaultTestLoader
    if PROGRAM:
        suite.addTests(loader.loadTestsFromTestCase(RealProgramLater))
        suite.addTests(loader.loadTestsFromTestCase(RealProgram))
        suite.addTests(loader.loadTestsFromTestCase(EveryPage))
    elif PROBE:
        suite.addTests(loader.loadTestsFromTestCase(OffUntilTurnedOn))
        suite.addTests(loader.loadTestsFromTestCase(Served))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
