"""What the screen-reader scripts share: a virtual X server the session's
accessibility bus knows, the program started on it, and walks of the
accessibility tree. Run inside a private session bus (dbus-run-session)."""

import os
import signal
import subprocess
import sys
import time

SKIP = 77
PATIENCE = 60  # seconds for the program to appear and answer

XK_MENU = 0xFF67
XK_ESCAPE = 0xFF1B
XK_UP = 0xFF52
XK_DOWN = 0xFF54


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


def import_pyatspi():
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no session bus (run under dbus-run-session)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi
        return pyatspi
    except (ImportError, ValueError) as error:
        skip("python3-pyatspi is missing: %s" % error)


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


class Program:
    """The program on the virtual display with Qt's accessibility bridge on,
    its data in `home`."""

    def __init__(self, program, home):
        self.server, display = start_x()
        self.app = None
        set_activation_display(display)
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_DATA_HOME=home)
        self.app = subprocess.Popen([program], env=environment)

    def wait_for(self, test, what):
        """The first node of the program's tree that passes `test`, once it is there."""
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        deadline = time.time() + PATIENCE
        while time.time() < deadline:
            if self.app.poll() is not None:
                fail("the program ended with %d before it could be read" % self.app.returncode)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.name == "PimVesk":
                    found = find(application, test)
                    if found is not None:
                        return found
            time.sleep(0.1)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
        if not names:
            skip("no application reached the accessibility bus (at-spi2-core missing?)")
        fail("no %s (applications: %s)" % (what, names))

    def kill(self):
        """Kills the program at once, as a crash or a flat battery would; its
        exit status (minus the signal)."""
        try:
            self.app.send_signal(signal.SIGKILL)
            self.app.wait()
        finally:
            self.server.terminate()
            self.server.wait()
        return self.app.returncode

    def close(self):
        """Ends the program as the session does; its exit code."""
        try:
            if self.app is not None and self.app.poll() is None:
                self.app.send_signal(signal.SIGTERM)
                try:
                    self.app.wait(timeout=PATIENCE)
                except subprocess.TimeoutExpired:
                    self.app.kill()
                    self.app.wait()
        finally:
            self.server.terminate()
            self.server.wait()
        return self.app.returncode if self.app is not None else -1


def press_key(keysym):
    import pyatspi
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def menu_items(menu):
    return [menu.getChildAtIndex(i) for i in range(menu.childCount)
            if menu.getChildAtIndex(i).getRoleName() == "menu item"]


class Listener:
    """What the screen reader is told: the focus moving, and popup menus
    showing (a popup is no child of the application; it is heard of)."""

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.focused = []
        self.menus = []
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.on_showing, "object:state-changed:showing")

    def on_focus(self, event):
        if event.detail1 == 1 and event.source is not None:
            self.focused.append(event.source.name)

    def on_showing(self, event):
        if event.detail1 == 1 and event.source is not None and \
                event.source.getRoleName() == "popup menu":
            self.menus.append(event.source)

    def wait(self, done):
        end = time.time() + PATIENCE
        while time.time() < end:
            while self.context.pending():
                self.context.iteration(False)
            if done():
                return True
            time.sleep(0.05)
        return False

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self.on_focus,
                                                      "object:state-changed:focused")
        self.pyatspi.Registry.deregisterEventListener(self.on_showing,
                                                      "object:state-changed:showing")
