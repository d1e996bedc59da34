#!/usr/bin/python3
"""Prints the program's accessible objects as a screen reader sees them, one
a line: role<TAB>name<TAB>states (comma-separated)<TAB>description.
usage: atspi_tree.py APP_NAME [SECONDS]: waits that long for the program to
appear on the accessibility bus."""
import sys
import time

import pyatspi


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and (app.name or "").lower() == name.lower():
                return app
        time.sleep(0.1)
    return None


def walk(node, out):
    states = node.getState().getStates()
    names = sorted(pyatspi.stateToString(s) for s in states)
    out.append("\t".join([node.getRoleName(), node.name or "", ",".join(names),
                          node.description or ""]))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)


def main():
    app = find_application(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    if app is None:
        print(f"no application {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    lines = []
    walk(app, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
