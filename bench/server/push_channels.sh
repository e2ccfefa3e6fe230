#!/usr/bin/env bash
# Push within milliseconds, on both stores (a SQLite file, then a database on a throwaway
# PostgreSQL cluster), one real server on 127.0.0.1 with its default limits:
# - latency: with 100, 1,000 and 5,000 channels open, SENDS times (default 5) the time from
#   starting `admin send-notification --all` to the event arriving on each channel; prints the
#   median and the range over the sends of each send's median and last arrival, the command's
#   own run time (a process that opens the store), and the median arrival after the command
#   exited (negative: before it);
# - memory: the server's resident memory before and after opening 10,000 idle channels.
# The players (4 channels each) are made straight in the store with a session each. Builds nothing.
#   push_channels.sh PATH/TO/brisklane-server PATH/TO/push_players [SENDS]
set -euo pipefail
SERVER=${1:?usage: $0 PATH/TO/brisklane-server PATH/TO/push_players [sends]}
PLAYERS_TOOL=${2:?usage: $0 PATH/TO/brisklane-server PATH/TO/push_players [sends]}
SENDS=${3:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
for tool in python3 psql; do
  command -v "$tool" >/dev/null || { echo "push_channels: $tool is missing" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace
trap '"$ROOT/tools/pg-cluster.sh" stop "$WORK/pg" >/dev/null 2>&1 || true; end_bench' EXIT
mkdir -p "$WORK/pictures"

rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$SERVER_PID/status"; }

stop_server() {
  kill "$SERVER_PID" && wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
}

# Opens CHANNELS channels with push_channels.py as the coprocess CLIENT and waits until they are open.
open_channels() {
  coproc CLIENT { python3 "$HERE/push_channels.py" "$PORT" "$WORK/players" "$1"; }
  local line
  read -r line <&"${CLIENT[0]}"
  [ "$line" = ready ] || { echo "push_channels: the channels did not open" >&2; exit 1; }
}

close_channels() {
  echo quit >&"${CLIENT[1]}"
  wait "$CLIENT_PID" 2>/dev/null || true
}

# The median and range of the numbers on standard input, in milliseconds.
summary() {
  sort -n | awk '{v[NR] = $1} END {printf "%.1f ms (%.1f-%.1f)", v[int((NR + 1) / 2)] * 1000, v[1] * 1000, v[NR] * 1000}'
}

run_store() {  # label, database
  echo "$1"
  "$PLAYERS_TOOL" "$2" 2500 >"$WORK/players"
  start_server_on "$2"
  for channels in 100 1000 5000; do
    open_channels "$channels"
    : >"$WORK/medians" && : >"$WORK/lasts" && : >"$WORK/commands" && : >"$WORK/afters"
    for send in $(seq "$SENDS"); do
      local title="Bench $channels $send" started ended reply
      started=$(date +%s.%N)
      "$SERVER" admin send-notification --db "$2" --all --title "$title" >/dev/null
      ended=$(date +%s.%N)
      echo "send $title" >&"${CLIENT[1]}"
      read -r reply <&"${CLIENT[0]}"
      [[ $reply == arrived* ]] || { echo "push_channels: $reply" >&2; exit 1; }
      read -r _ median last <<<"$reply"
      awk -v a="$median" -v b="$started" 'BEGIN {print a - b}' >>"$WORK/medians"
      awk -v a="$last" -v b="$started" 'BEGIN {print a - b}' >>"$WORK/lasts"
      awk -v a="$ended" -v b="$started" 'BEGIN {print a - b}' >>"$WORK/commands"
      awk -v a="$median" -v b="$ended" 'BEGIN {print a - b}' >>"$WORK/afters"
    done
    close_channels
    printf '  %5d channels: median arrival %s, last %s; the command ran %s (median arrival after its exit %s)\n' \
      "$channels" "$(summary <"$WORK/medians")" "$(summary <"$WORK/lasts")" "$(summary <"$WORK/commands")" \
      "$(summary <"$WORK/afters")"
  done
  sleep 1
  local before after
  before=$(rss_kib)
  open_channels 10000
  sleep 1
  after=$(rss_kib)
  close_channels
  awk -v b="$before" -v a="$after" \
    'BEGIN {printf "  10000 idle channels: %.1f MiB before, %.1f MiB open, %.2f KiB a channel\n", b / 1024, a / 1024, (a - b) / 10000}'
  stop_server
}

echo "push on 127.0.0.1, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $SENDS sends a row"
run_store "SQLite" "$WORK/push.db"
"$ROOT/tools/pg-cluster.sh" start "$WORK/pg" >/dev/null
PG=$(cat "$WORK/pg/url")
psql "$PG/postgres" -qc "CREATE DATABASE push" >/dev/null
run_store "PostgreSQL" "$PG/push"
