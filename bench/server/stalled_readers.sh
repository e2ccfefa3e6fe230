#!/usr/bin/env bash
# The server's memory against readers that stop reading, on 127.0.0.1: DOWNLOADS clients
# (default 150) that ask for a 16 MiB picture and read none of it, then CHANNELS push channels
# (default 1,000: 4 for each of 250 players) that read nothing after opening while BROADCASTS
# notifications (default 12,000, each with a 500-character body: enough to fill the kernel's
# socket buffers, up to 4 MiB a connection here, so that the rest waits on the server's side) go
# to every player; they are queued in the outbox in one transaction, as many admin commands would. Prints the
# server's resident memory before and after each, and how many stalled connections it closed.
# Builds nothing.
#   stalled_readers.sh PATH/TO/brisklane-server [DOWNLOADS] [CHANNELS] [BROADCASTS]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server [downloads] [channels] [broadcasts]}
DOWNLOADS=${2:-150}
CHANNELS=${3:-1000}
BROADCASTS=${4:-12000}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in curl python3; do
  command -v "$tool" >/dev/null || { echo "stalled_readers: $tool is missing" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace

memory() {  # the server's resident memory and its peak so far, in MiB
  awk '/^VmRSS/ {rss=$2} /^VmHWM/ {hwm=$2} END {printf "%.1f MiB (peak %.1f)", rss/1024, hwm/1024}' \
    "/proc/$SERVER_PID/status"
}

# Waits until the server has spent no processor time for a second (at most a minute): the
# deliveries are done.
wait_until_idle() {
  local last="" now
  for _ in $(seq 60); do
    now=$(awk '{print $14 + $15}' "/proc/$SERVER_PID/stat")
    [ "$now" = "$last" ] && return
    last=$now
    sleep 1
  done
}

# Runs stalled_readers.py with ARGS until it is ready, runs $DURING if set, waits until the server
# is idle and takes its memory; the clients' own summary follows when they are let go.
hold_stalled() {
  local fifo=$WORK/hold.$RANDOM
  mkfifo "$fifo"
  python3 "$HERE/stalled_readers.py" "$PORT" "$@" <"$fifo" >"$WORK/clients.out" &
  local clients=$!
  exec 3>"$fifo"
  for _ in $(seq 600); do grep -q '^ready' "$WORK/clients.out" && break; sleep 0.1; done
  grep -q '^ready' "$WORK/clients.out" || { echo "stalled_readers: the clients did not start" >&2; exit 1; }
  [ -z "${DURING:-}" ] || "$DURING"
  sleep 1
  wait_until_idle
  HELD_MEMORY=$(memory)
  exec 3>&-
  wait "$clients"
  HELD_SUMMARY=$(tail -1 "$WORK/clients.out")
}

start_game_server
mkdir -p "$WORK/pictures"
head -c $((16 * 1024 * 1024)) /dev/urandom >"$WORK/pictures/stalled.png"

echo "downloads: $DOWNLOADS clients of a 16 MiB picture that read nothing"
BEFORE=$(memory)
hold_stalled downloads "$DOWNLOADS" /Brisklane/CompetitionsUI/stalled.png
echo "  server: $BEFORE before, $HELD_MEMORY while they wait ($HELD_SUMMARY)"

PLAYERS=$(((CHANNELS + 3) / 4))
: >"$WORK/players"
for i in $(seq "$PLAYERS"); do
  sign_up_bench_player "stall$i"
  echo "$USER_ID stall$i@example.com $TOKEN" >>"$WORK/players"
done
broadcast() {
  python3 - "$WORK/server.db" "$BROADCASTS" <<'PY'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
with db:
    db.executemany("INSERT INTO push_outbox (player_id, title, body, created_at) VALUES (NULL, ?, ?, ?)",
                   [(f"Stalled {i}", "b" * 500, int(time.time())) for i in range(int(sys.argv[2]))])
PY
}
echo "channels: $((PLAYERS * 4)) push channels that read nothing, $BROADCASTS broadcasts"
BEFORE=$(memory)
DURING=broadcast hold_stalled channels "$WORK/players"
echo "  server: $BEFORE before, $HELD_MEMORY after the broadcasts ($HELD_SUMMARY)"
# The server's log escapes the spaces of a problem line.
echo "  log: $(grep -c 'push.x20channel.*fell' "$WORK/server.err" || true) channels closed for falling behind"
