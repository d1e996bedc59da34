#!/usr/bin/python3
"""Prints the program's accessible objects as a screen reader sees them, one
a line: role<TAB>name<TAB>states (comma-separated)<TAB>description<TAB>actions
(comma-separated).
usage: atspi_tree.py APP_NAME [SECONDS]: waits that long for the program to
appear on the accessibility bus.
       atspi_tree.py APP_NAME SECONDS --do ROLE NAME ACTION: does the action
of that name on the object of that role and name, as a screen reader does."""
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


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def nodes(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def line(node):
    names = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    return "\t".join([node.getRoleName(), node.name or "", ",".join(names),
                      node.description or "", ",".join(actions(node))])


def do_action(app, role, name, wanted):
    for node in nodes(app):
        if node.getRoleName() == role and node.name == name:
            names = actions(node)
            if wanted not in names:
                print(f"{role} {name!r} has no action {wanted!r}: {names}", file=sys.stderr)
                return 1
            return 0 if node.queryAction().doAction(names.index(wanted)) else 1
    print(f"no {role} named {name!r}", file=sys.stderr)
    return 1


def main():
    app = find_application(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    if app is None:
        print(f"no application {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    if len(sys.argv) == 7 and sys.argv[3] == "--do":
        return do_action(app, *sys.argv[4:7])
    print("\n".join(line(node) for node in nodes(app)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
