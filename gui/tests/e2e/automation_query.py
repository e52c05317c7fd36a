#!/usr/bin/env python3
"""Asks a running test build of palvex one automation query and prints its JSON answer.

    automation_query.py widget "AS Name"   whether a visible widget carries the name, and where
    automation_query.py history_pages      the chats that have a history page
    automation_query.py history_top        the bare history view's top visible row: id and y

The socket is the one $PALVEX_AUTOMATION_SOCKET names (or --socket PATH). Exit status: 0 when the
answer is "ok" (for "widget": and the widget was found), 1 otherwise, 2 when palvex cannot be reached.
"""
import json
import os
import socket
import sys


def main(argv):
    args = list(argv[1:])
    path = os.environ.get("PALVEX_AUTOMATION_SOCKET", "")
    if len(args) >= 2 and args[0] == "--socket":
        path = args[1]
        args = args[2:]
    if not args or not path:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    request = {"query": args[0]}
    if args[0] == "widget":
        if len(args) != 2:
            print("widget needs one name", file=sys.stderr)
            return 2
        request["name"] = args[1]
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(30)
            s.connect(path)
            s.sendall((json.dumps(request) + "\n").encode())
            data = b""
            while not data.endswith(b"\n"):
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
    except OSError as e:
        print(f"cannot reach palvex at {path}: {e}", file=sys.stderr)
        return 2
    line = data.decode().strip()
    print(line)
    try:
        answer = json.loads(line)
    except ValueError:
        return 1
    if not answer.get("ok"):
        return 1
    if args[0] == "widget" and not answer.get("found"):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
