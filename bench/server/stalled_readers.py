#!/usr/bin/env python3
"""Clients that ask and then stop reading, for stalled_readers.sh: each connection's receive
buffer is made small before it connects, so that what the server sends piles up on its side.

  stalled_readers.py PORT downloads COUNT PATH     COUNT GETs of PATH, never read
  stalled_readers.py PORT channels PLAYERS_FILE    4 push channels per "id email token" line,
                                                   read up to their opening comment only
Prints "ready" once every request is sent, then holds the connections until stdin closes, and
prints how many of them the server had closed by then."""
import socket
import sys
import urllib.parse

APP_ID = "6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f"


def connect(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.connect(("127.0.0.1", port))
    return s


def read_until(s, marker):
    seen = b""
    while marker not in seen:
        chunk = s.recv(1024)
        if not chunk:
            raise SystemExit("the server closed a channel before it opened: " + seen.decode(errors="replace"))
        seen += chunk


def closed_by_server(s):
    """True when the server has ended the connection; drains what it sent to find out."""
    s.setblocking(False)
    try:
        while True:
            chunk = s.recv(1 << 16)
            if not chunk:
                return True
    except BlockingIOError:
        return False
    except ConnectionError:
        return True


def main():
    port, mode = int(sys.argv[1]), sys.argv[2]
    held = []
    if mode == "downloads":
        for _ in range(int(sys.argv[3])):
            s = connect(port)
            s.sendall(f"GET {sys.argv[4]} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            held.append(s)
    else:
        for line in open(sys.argv[3]):
            player, email, token = line.split()
            form = urllib.parse.urlencode({"appidstring": APP_ID, "userIDstring": player,
                                           "userEmailstring": email, "tokenstring": token})
            for _ in range(4):
                s = connect(port)
                s.sendall((f"POST /Brisklane/ServerPHP/PushChannel.php HTTP/1.1\r\nHost: x\r\n"
                           f"Content-Type: application/x-www-form-urlencoded\r\n"
                           f"Content-Length: {len(form)}\r\n\r\n{form}").encode())
                read_until(s, b": open\n\n")
                held.append(s)
    print("ready", flush=True)
    sys.stdin.read()
    print(f"{sum(closed_by_server(s) for s in held)} of {len(held)} closed by the server", flush=True)


main()
