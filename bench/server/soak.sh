#!/usr/bin/env bash
# Soak: CONNECTIONS keep-alive connections (default 2000) held for SECONDS (default 60), each
# sending a steady request every PAUSE_MS (default 100 ms), nine reads to one write, all on
# 127.0.0.1. Prints wrk's errors and latency percentiles and the server's memory before and
# after. Builds nothing.
#   soak.sh PATH/TO/brisklane-server [SECONDS] [CONNECTIONS] [PAUSE_MS]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server [seconds] [connections] [pause ms]}
DURATION=${2:-60}
CONNECTIONS=${3:-2000}
export PAUSE_MS=${4:-100}
THREADS=8
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "soak: no server binary at $SERVER" >&2; exit 1; }
# Each connection takes a descriptor on both sides.
ulimit -n "$(ulimit -Hn)"
[ "$(ulimit -n)" -gt $((CONNECTIONS + 256)) ] || { echo "soak: the open-file limit is below $CONNECTIONS" >&2; exit 1; }

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace

memory() {  # the server's resident memory now and at its peak, in MiB
  awk '/^VmRSS/ {rss=$2} /^VmHWM/ {hwm=$2} END {printf "%.1f MiB resident (peak %.1f MiB)", rss/1024, hwm/1024}' \
    "/proc/$SERVER_PID/status"
}

start_game_server
sign_up_bench_player Soak
export CHECK_BODY CURRENCY_BODY

BEFORE=$(memory)
wrk -t"$THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --timeout 10s --latency -s "$HERE/soak.lua" "http://127.0.0.1:$PORT/" \
  >"$WORK/wrk.out"
AFTER_LOAD=$(memory)
sleep 2
AFTER=$(memory)

echo "soak: $CONNECTIONS keep-alive connections for ${DURATION}s, a request every ${PAUSE_MS} ms on each, $(nproc) cores"
sed -n '/Latency Distribution/,/requests in/p' "$WORK/wrk.out"
grep -E 'Requests/sec|Socket errors|Non-2xx' "$WORK/wrk.out" || true
ERRORS=$(awk '/Socket errors/ {gsub(",", ""); n += $4 + $6 + $8 + $10} /Non-2xx/ {n += $5} END {print n + 0}' "$WORK/wrk.out")
PROBLEMS=$(grep -c ' problem: ' "$WORK/server.log" || true)
echo "errors: $ERRORS (socket errors and non-2xx answers); server log problems: $PROBLEMS"
echo "server memory before: $BEFORE"
echo "server memory at the end of the load: $AFTER_LOAD"
echo "server memory 2 s later: $AFTER"
[ "$ERRORS" -eq 0 ]
