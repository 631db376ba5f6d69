"""Reads PimVesk's window as a screen reader does, through AT-SPI.

read_calendar.py PROGRAM DATA_HOME CELL_NAME LINE

Run inside a private session bus (dbus-run-session). Starts a virtual X
server and the program on it with Qt's accessibility bridge on, walks the
accessibility tree to the calendar's day cell called CELL_NAME, prints what
the tree gives for it, gives it the focus, presses a vertical arrow key and
checks that the screen reader is told of the focus moving to the cell above
or below. Then it reads the line under the calendar (LINE) and opens the
day's context menu with the menu key, on that day and on CELL_NAME's,
printing the items. Exit 0 when all of that holds, 1 when something does
not, and 77 (with the reason) when the machine cannot run it at all.
"""

import sys
import time

from atspi_session import (XK_DOWN, XK_ESCAPE, XK_MENU, XK_UP, Listener, Program, describe,
                           fail, import_pyatspi, menu_items, path_to, press_key, states)


def read_menu(listener, what):
    """Opens the current cell's menu with the menu key, prints its items and
    the first one the Down key lands on, and closes it with Esc."""
    del listener.menus[:]
    press_key(XK_MENU)
    if not listener.wait(lambda: listener.menus):
        fail("no context menu showed for %s" % what)
    menu = listener.menus[-1]
    items = [item.name for item in menu_items(menu)]
    print("menu on %s: %s '%s': %s" % (what, menu.getRoleName(), menu.name,
                                       ", ".join("'%s'" % item for item in items)))
    del listener.focused[:]
    press_key(XK_DOWN)
    if not items or not listener.wait(lambda: items[0] in listener.focused):
        fail("no focus event for the menu's first item (seen: %s)" % listener.focused)
    print("menu focus event: '%s'" % items[0])
    press_key(XK_ESCAPE)
    import pyatspi
    listener.wait(lambda: not menu.getState().contains(pyatspi.STATE_SHOWING))


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        sys.exit(2)
    path, home, wanted, line = sys.argv[1:]
    pyatspi = import_pyatspi()

    program = Program(path, home)
    try:
        # The program on the accessibility bus, with its calendar filled in.
        cell = program.wait_for(lambda n: n.getRoleName() == "table cell" and n.name == wanted,
                                "day cell named '%s'" % wanted)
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

        # The line under the calendar, as its label.
        label = program.wait_for(lambda n: n.getRoleName() == "label" and n.name == line,
                                 "label saying '%s'" % line)
        print("line: %s" % describe(label))
        print("grid description: '%s'" % table.description)

        # A neighbour that holds a day, above or below.
        target = None
        for step, key, back in ((1, XK_DOWN, XK_UP), (-1, XK_UP, XK_DOWN)):
            if 0 <= row + step < grid.nRows:
                neighbour = grid.getAccessibleAt(row + step, column)
                if neighbour is not None and neighbour.name:
                    target = (neighbour, key, back)
                    break
        if target is None:
            fail("no day above or below the cell")
        neighbour, key, back = target

        listener = Listener(pyatspi)
        focused = listener.focused

        def wait_for(name):
            return listener.wait(lambda: name in focused)

        if not cell.queryComponent().grabFocus():
            fail("the cell refused the focus")
        if not wait_for(wanted):
            fail("no focus event for the cell itself (seen: %s)" % focused)
        print("focus event: '%s'" % wanted)
        press_key(key)
        if not wait_for(neighbour.name):
            fail("no focus event after the arrow key for '%s' (seen: %s)" %
                 (neighbour.name, focused))
        print("after %s: focus event: '%s'" % ("Down" if key == XK_DOWN else "Up",
                                                neighbour.name))
        print("states then: " + ", ".join(states(neighbour)))

        # The day's context menu, on the neighbour and back on the cell.
        read_menu(listener, "'%s'" % neighbour.name)
        del focused[:]
        press_key(back)
        if not wait_for(wanted):
            fail("no focus event back on the cell (seen: %s)" % focused)
        read_menu(listener, "'%s'" % wanted)
        listener.close()
    finally:
        code = program.close()
    if code != 0:
        fail("the program ended with %d" % code)
    print("OK")


if __name__ == "__main__":
    main()
