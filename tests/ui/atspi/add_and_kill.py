#!/usr/bin/python3
"""Adds a period start to PimVesk through AT-SPI, as a screen-reader user
would, and kills the program the moment the window shows it.

add_and_kill.py PROGRAM DATA_HOME HOW CELL_NAME DATE

HOW is "menu" (today's cell CELL_NAME, the menu key, the first item, Return)
or "details" (the 詳細 tab, then この日を追加 pressed). The window shows the
start (the line under the calendar, the list of starts on 詳細) only once the
handler that added it has run to its end; then SIGKILL, with no time for a
save on the way out. Run inside a private session bus (dbus-run-session).
Exit 0 when the start was added and the program killed, 1 when something
failed, 77 (with the reason) when the machine cannot run it at all.
"""

import sys

from atspi_session import (XK_DOWN, XK_MENU, Listener, Program, fail, import_pyatspi, menu_items,
                           press_key)

XK_RETURN = 0xFF0D


def add_by_menu(program, cell_name):
    cell = program.wait_for(lambda n: n.getRoleName() == "table cell" and n.name == cell_name,
                            "day cell named '%s'" % cell_name)
    listener = Listener(import_pyatspi())
    if not cell.queryComponent().grabFocus():
        fail("the cell refused the focus")
    if not listener.wait(lambda: cell_name in listener.focused):
        fail("no focus event for the cell")
    # Each key only once the window is where it should go.
    press_key(XK_MENU)
    if not listener.wait(lambda: listener.menus):
        fail("no context menu showed")
    first = menu_items(listener.menus[-1])[0].name
    press_key(XK_DOWN)
    if not listener.wait(lambda: first in listener.focused):
        fail("no focus event for '%s'" % first)
    press_key(XK_RETURN)
    listener.close()
    line = program.wait_for(lambda n: n.getRoleName() == "label" and
                            n.name.startswith("周期 1 日目"), "the line saying day 1")
    return "line: '%s'" % line.name


def add_by_details(program, date):
    tab = program.wait_for(lambda n: n.getRoleName() == "page tab" and n.name == "詳細",
                           "the page tab 詳細")
    tab.queryAction().doAction(0)
    button = program.wait_for(lambda n: n.getRoleName() == "push button" and
                              n.name == "この日を追加", "the button この日を追加")
    button.queryAction().doAction(0)
    listed = program.wait_for(lambda n: n.getRoleName() == "list item" and n.name == date and
                              n.parent is not None and n.parent.name == "記録した生理開始日",
                              "the start listed on 詳細")
    return "listed: '%s'" % listed.name


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        sys.exit(2)
    path, home, how, cell_name, date = sys.argv[1:]
    import_pyatspi()
    program = Program(path, home)
    try:
        seen = add_by_menu(program, cell_name) if how == "menu" else add_by_details(program, date)
    except BaseException:
        program.close()
        raise
    status = program.kill()
    print(seen)
    print("killed: %d" % status)
    print("OK")


if __name__ == "__main__":
    main()
