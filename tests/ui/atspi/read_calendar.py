#!/usr/bin/python3
"""Reads PimVesk's window as a screen reader does, through AT-SPI.

read_calendar.py PROGRAM DATA_HOME CELL_NAME

Run inside a private session bus (dbus-run-session). Starts a virtual X
server and the program on it with Qt's accessibility bridge on, walks the
accessibility tree to the calendar's day cell called CELL_NAME, prints what
the tree gives for it, gives it the focus, presses a vertical arrow key and
checks that the screen reader is told of the focus moving to the cell above
or below. Exit 0 when all of that holds, 1 when something does not, and 77
(with the reason) when the machine cannot run it at all.
"""

import os
import signal
import subprocess
import sys
import time

SKIP = 77
PATIENCE = 60  # seconds for the program to appear and answer


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def fail(reason):
    print("FAIL: " + reason)
    sys.exit(1)


def start_x():
    """A virtual X server on a display of its own, from :50 on, away from the
    low numbers other tests' servers take. It must not reset when its first
    client leaves (the accessibility bus launcher only looks in): the program
    connecting just then would be turned away."""
    first = 50 + os.getpid() % 200
    for number in range(first, first + 40):
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-nolisten", "tcp",
                 "-noreset", "-screen", "0", "800x600x24"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError as error:
            os.close(read_end)
            os.close(write_end)
            skip("Xvfb cannot be started: %s" % error)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            ready = pipe.readline().strip()  # empty when it ended (display taken)
        if ready and os.path.exists("/tmp/.X11-unix/X%d" % number):
            return server, ":%d" % number
        server.kill()
        server.wait()
    skip("Xvfb did not start on any display from :%d" % first)


def set_activation_display(display):
    """The accessibility bus and its registry are started by the session bus:
    they must know the display, as the registry types keys on it."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment",
                  GLib.Variant("(a{ss})", ({"DISPLAY": display},)), None,
                  Gio.DBusCallFlags.NONE, 10000, None)


def describe(node):
    return "%s '%s'" % (node.getRoleName(), node.name)


def states(node):
    import pyatspi
    return sorted(str(pyatspi.stateToString(s)) for s in node.getState().getStates())


def find(node, test, depth=0):
    if node is None or depth > 30:
        return None
    if test(node):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), test, depth + 1)
        if found is not None:
            return found
    return None


def path_to(node):
    parts = []
    while node is not None and node.getRole() != 0:
        parts.append(describe(node))
        node = node.parent
        if node is not None and node.getRoleName() == "desktop frame":
            break
    return " > ".join(reversed(parts))


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    program, home, wanted = sys.argv[1:]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no session bus (run under dbus-run-session)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
    except (ImportError, ValueError) as error:
        skip("python3-pyatspi is missing: %s" % error)

    server, display = start_x()
    app = None
    try:
        set_activation_display(display)
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_DATA_HOME=home)
        app = subprocess.Popen([program], env=environment)

        # The program on the accessibility bus, with its calendar filled in.
        desktop = pyatspi.Registry.getDesktop(0)
        deadline = time.time() + PATIENCE
        cell = None
        while time.time() < deadline and cell is None:
            if app.poll() is not None:
                fail("the program ended with %d before it could be read" % app.returncode)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.name == "PimVesk":
                    cell = find(application, lambda n: n.getRoleName() == "table cell" and
                                n.name == wanted)
            if cell is None:
                time.sleep(0.2)
        if cell is None:
            names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
            if not names:
                skip("no application reached the accessibility bus (at-spi2-core missing?)")
            fail("no day cell named '%s' (applications: %s)" % (wanted, names))

        table = cell.parent
        grid = table.queryTable()
        index = cell.getIndexInParent()
        row = grid.getRowAtIndex(index)
        column = grid.getColumnAtIndex(index)
        print("cell: " + describe(cell))
        print("path: " + path_to(cell))
        print("states: " + ", ".join(states(cell)))
        print("table: %s, %d rows x %d columns; this cell at row %d, column %d, under '%s'" %
              (describe(table), grid.nRows, grid.nColumns, row, column,
               grid.getColumnDescription(column)))
        actions = cell.queryAction()
        print("actions: " + ", ".join(actions.getName(i) for i in range(actions.nActions)))

        # A neighbour that holds a day, above or below.
        target = None
        for step, key in ((1, 0xFF54), (-1, 0xFF52)):  # XK_Down, XK_Up
            if 0 <= row + step < grid.nRows:
                neighbour = grid.getAccessibleAt(row + step, column)
                if neighbour is not None and neighbour.name:
                    target = (neighbour, key)
                    break
        if target is None:
            fail("no day above or below the cell")
        neighbour, key = target

        focused = []

        def on_focus(event):
            if event.detail1 == 1 and event.source is not None:
                focused.append(event.source.name)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        context = GLib.MainContext.default()

        def wait_for(name):
            end = time.time() + PATIENCE
            while time.time() < end:
                while context.pending():
                    context.iteration(False)
                if name in focused:
                    return True
                time.sleep(0.05)
            return False

        if not cell.queryComponent().grabFocus():
            fail("the cell refused the focus")
        if not wait_for(wanted):
            fail("no focus event for the cell itself (seen: %s)" % focused)
        print("focus event: '%s'" % wanted)
        pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
        if not wait_for(neighbour.name):
            fail("no focus event after the arrow key for '%s' (seen: %s)" %
                 (neighbour.name, focused))
        print("after %s: focus event: '%s'" % ("Down" if key == 0xFF54 else "Up",
                                                neighbour.name))
        print("states then: " + ", ".join(states(neighbour)))
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    finally:
        if app is not None and app.poll() is None:
            app.send_signal(signal.SIGTERM)
            try:
                app.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                app.kill()
        server.terminate()
        server.wait()
    if app.returncode != 0:
        fail("the program ended with %d" % app.returncode)
    print("OK")


if __name__ == "__main__":
    main()
