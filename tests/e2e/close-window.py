#!/usr/bin/python3
"""Asks every window on screen whose title starts with a prefix to close, as a window manager
does when the user clicks its close button (WM_DELETE_WINDOW). Prints how many were asked.

Only viewable windows are asked: a window manager manages mapped windows alone. The program
also owns an unmapped window carrying its name (the toolkit's client leader); a close request
sent there as well could make the toolkit drop the one sent to the real window."""
import sys

from Xlib import X, display, protocol


def titled(root, prefix):
    found = []
    for window in root.query_tree().children:
        stack = [window]
        while stack:
            current = stack.pop()
            name = current.get_wm_name()
            if isinstance(name, bytes):
                name = name.decode("utf-8", "replace")
            if name and name.startswith(prefix):
                if current.get_attributes().map_state == X.IsViewable:
                    found.append(current)
                break
            stack.extend(current.query_tree().children)
    return found


def main():
    prefix = sys.argv[1]
    screen = display.Display()
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    windows = titled(screen.screen().root, prefix)
    for window in windows:
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
    screen.flush()
    print(len(windows))


if __name__ == "__main__":
    main()
