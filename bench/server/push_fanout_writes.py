#!/usr/bin/env python3
"""For push_fanout.sh: reads `perf script -F time,event` of the server's socket writes and the
relay's recvfrom of the wake-up datagram, and prints when the first, median and last write of each
send began after the wake-up that started it, as medians over the sends with their range.

  perf script ... | push_fanout_writes.py CHANNELS"""
import statistics
import sys


def sends(lines):
    """Each send's wake-up time and its writes' times, in seconds."""
    wake, writes = None, []
    for line in lines:
        parts = line.split()
        if len(parts) < 2:
            continue
        time, event = float(parts[0].rstrip(":")), parts[1]
        if "recvfrom" in event:
            if writes:
                yield wake, writes
                writes = []
                wake = time
            elif wake is None:
                wake = time
        elif wake is not None:
            writes.append(time)
    if writes:
        yield wake, writes


def main():
    channels = int(sys.argv[1])
    rows = [(w[0] - wake, w[len(w) // 2] - wake, w[-1] - wake) for wake, w in sends(sys.stdin) if len(w) == channels]
    if not rows:
        raise SystemExit("push_fanout: no send wrote to every channel")
    for name, column in (("first", 0), ("median", 1), ("last", 2)):
        times = sorted(row[column] * 1000 for row in rows)
        print(f"  {name} write: {statistics.median(times):.2f} ms ({times[0]:.2f}-{times[-1]:.2f}) after the wake-up")


main()
