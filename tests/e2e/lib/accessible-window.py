#!/usr/bin/python3
# Usage: accessible-window.py PID TITLE [SECONDS]
#
# Reads the window titled TITLE of process PID from the accessibility bus,
# as a screen reader finds it, and prints one line for the window and one
# for each control that takes the focus, in the tree's order:
#   frame "TITLE"
#   ROLE "NAME" labelled by ROLE "NAME"[, ...]
# ROLE is AT-SPI's name of the role ("text", "password text", "push
# button"). Waits up to SECONDS (default 20) for the window to show its
# controls on the bus; fails (exit 1) with a line on standard error when it
# never does. Debian's Python: python3-pyatspi is installed for it alone.
import sys
import time

import pyatspi


def quoted(accessible):
    return '%s "%s"' % (accessible.getRoleName(), accessible.name)


def labels_of(accessible):
    labels = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return labels


def controls(accessible):
    for child in accessible:
        if child is None:
            continue
        if child.getState().contains(pyatspi.STATE_FOCUSABLE):
            yield child
        yield from controls(child)


def window_of(pid, title):
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != pid:
            continue
        for window in application:
            if window is not None and window.name == title:
                return window
    return None


def report(window):
    lines = [quoted(window)]
    for control in controls(window):
        line = quoted(control)
        labels = labels_of(control)
        if labels:
            line += " labelled by " + ", ".join(quoted(label) for label in labels)
        lines.append(line)
    return lines


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
    deadline = time.monotonic() + seconds
    while True:
        window = window_of(pid, title)
        # The window is on the bus before its controls are.
        lines = report(window) if window is not None else []
        if len(lines) > 1:
            print("\n".join(lines))
            return 0
        if time.monotonic() >= deadline:
            print('accessible-window: process %d shows no window "%s" with controls on the '
                  "accessibility bus" % (pid, title), file=sys.stderr)
            return 1
        time.sleep(0.1)


sys.exit(main())
