#!/usr/bin/env python3
"""Push channels for push_channels.sh: opens CHANNELS channels (4 for each "id email token" line
of PLAYERS_FILE, in order) on the server at PORT, prints "ready", then for each line "send TITLE"
on stdin waits until every channel has the event titled TITLE and prints the arrival times, in
seconds of time.time(), as "arrived MEDIAN LAST"; "quit" ends it.

  push_channels.py PORT PLAYERS_FILE CHANNELS"""
import selectors
import socket
import statistics
import sys
import time
import urllib.parse

APP_ID = "6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f"


def open_channel(port, player, email, token):
    form = urllib.parse.urlencode({"appidstring": APP_ID, "userIDstring": player,
                                   "userEmailstring": email, "tokenstring": token})
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall((f"POST /Brisklane/ServerPHP/PushChannel.php HTTP/1.1\r\nHost: x\r\n"
               f"Content-Type: application/x-www-form-urlencoded\r\n"
               f"Content-Length: {len(form)}\r\n\r\n{form}").encode())
    seen = b""
    while b": open\n\n" not in seen:
        chunk = s.recv(4096)
        if not chunk:
            raise SystemExit("a channel was refused: " + seen.decode(errors="replace")[:200])
        seen += chunk
    s.setblocking(False)
    return s


def main():
    port, players_file, wanted = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    channels = []
    for line in open(players_file):
        player, email, token = line.split()
        for _ in range(4):
            if len(channels) < wanted:
                channels.append(open_channel(port, player, email, token))
    selector = selectors.DefaultSelector()
    for s in channels:
        selector.register(s, selectors.EVENT_READ)
    print("ready", flush=True)
    for command in sys.stdin:
        if command.strip() == "quit":
            break
        marker = ("Title:" + command.split(" ", 1)[1].strip() + "|").encode()
        waiting = set(channels)
        arrivals = []
        deadline = time.time() + 30
        while waiting and time.time() < deadline:
            for key, _ in selector.select(timeout=1):
                s = key.fileobj
                data = s.recv(1 << 16)
                if s in waiting and marker in data:
                    arrivals.append(time.time())
                    waiting.discard(s)
        if waiting:
            print(f"lost {len(waiting)}", flush=True)
        else:
            print(f"arrived {statistics.median(arrivals):.6f} {max(arrivals):.6f}", flush=True)


main()
