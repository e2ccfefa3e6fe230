#!/usr/bin/env bash
# The push fan-out as the server sees it, apart from the client that reads it: one real server on
# a SQLite file with 5,000 channels open (push_channels.py), SENDS times (default 20)
# `admin send-notification --all` while perf records the server's socket writes and the relay's
# receipt of the store's wake-up datagram; prints, as medians over the sends with their range, how
# long after that wake-up the first, the median and the last of the 5,000 writes began, then the
# server's CPU time a send and its network threads' wake-ups a send (asio interrupts a thread's
# epoll_wait with an epoll_ctl). Needs perf with tracepoints (root, or a low perf_event_paranoid).
#   push_fanout.sh PATH/TO/brisklane-server PATH/TO/push_players [SENDS]
set -euo pipefail
SERVER=${1:?usage: $0 PATH/TO/brisklane-server PATH/TO/push_players [sends]}
PLAYERS_TOOL=${2:?usage: $0 PATH/TO/brisklane-server PATH/TO/push_players [sends]}
SENDS=${3:-20}
CHANNELS=5000
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in python3 perf; do
  command -v "$tool" >/dev/null || { echo "push_fanout: $tool is missing" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace
mkdir -p "$WORK/pictures"
"$PLAYERS_TOOL" "$WORK/push.db" 2500 >"$WORK/players"
start_server_on "$WORK/push.db"
coproc CLIENT { python3 "$HERE/push_channels.py" "$PORT" "$WORK/players" "$CHANNELS"; }
read -r line <&"${CLIENT[0]}"
[ "$line" = ready ] || { echo "push_fanout: the channels did not open" >&2; exit 1; }

# Runs the sends while `perf ARGS` watches the server.
sends_under() {
  perf "$@" -p "$SERVER_PID" 2>/dev/null &
  local perf_pid=$! reply
  sleep 0.5
  for send in $(seq "$SENDS"); do
    "$SERVER" admin send-notification --db "$WORK/push.db" --all --title "Fan-out $send" >/dev/null
    echo "send Fan-out $send" >&"${CLIENT[1]}"
    read -r reply <&"${CLIENT[0]}"
    [[ $reply == arrived* ]] || { echo "push_fanout: $reply" >&2; exit 1; }
  done
  kill -INT "$perf_pid"
  wait "$perf_pid" || true
}

echo "push fan-out on 127.0.0.1, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $CHANNELS channels, $SENDS sends"
sends_under record -q -e syscalls:sys_enter_sendmsg -e syscalls:sys_enter_sendto -e syscalls:sys_exit_recvfrom -o "$WORK/writes.data"
perf script -i "$WORK/writes.data" -F time,event 2>/dev/null | python3 "$HERE/push_fanout_writes.py" "$CHANNELS"
sends_under stat -x, -e task-clock,syscalls:sys_enter_epoll_ctl -o "$WORK/stat.csv"
awk -F, -v sends="$SENDS" '
  $3 == "task-clock" {printf "  the server'"'"'s CPU time: %.1f ms a send\n", $1 / sends}
  $3 ~ /epoll_ctl/ {printf "  network thread wake-ups: %.1f a send\n", $1 / sends}' "$WORK/stat.csv"
echo quit >&"${CLIENT[1]}"
wait "$CLIENT_PID" 2>/dev/null || true
kill "$SERVER_PID" && wait "$SERVER_PID" 2>/dev/null || true
SERVER_PID=""
