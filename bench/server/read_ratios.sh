#!/usr/bin/env bash
# The server's read path beside nginx serving a 64-byte file, all on 127.0.0.1: CheckNewContent.php
# and GetComps.php at 64 and 1,024 connections (requests per second and p99), and 2,000 keep-alive
# connections on GetComps.php (timeouts past 2 s and p99). Each figure is REPEATS pairs (default 3)
# with nginx and the server interleaved; the ratios' medians and ranges are printed (the rates',
# and the p99s'). Builds nothing.
#   read_ratios.sh PATH/TO/brisklane-server [SECONDS per run, default 5] [REPEATS] [SOAK SECONDS, default 60]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server [seconds] [repeats] [soak seconds]}
DURATION=${2:-5}
REPEATS=${3:-3}
SOAK_DURATION=${4:-60}
THREADS=4
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "bench: no server binary at $SERVER" >&2; exit 1; }
ulimit -n "$(ulimit -Hn)"

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace

start_game_server
sign_up_bench_player Bench
BASE=http://127.0.0.1:$PORT/Brisklane/ServerPHP
start_nginx
post_script check "$CHECK_BODY"

# One wrk run: prints "requests/s p99-ms timeouts".
measure() {  # connections seconds url [lua script]
  local args=(-t"$THREADS" -c"$1" -d"$2s" --timeout 2s --latency)
  [ $# -gt 3 ] && args+=(-s "$4")
  wrk "${args[@]}" "$3" >"$WORK/wrk.out" 2>&1
  awk '/^Requests\/sec:/ {rps=$2}
       / 99%/ {v=$2; if (v ~ /us$/) ms=v/1000; else if (v ~ /ms$/) ms=v+0; else ms=v*1000}
       /Socket errors/ {split($0, f, "timeout "); t=f[2]+0}
       END {printf "%.0f %.2f %d\n", rps, ms, t}' "$WORK/wrk.out"
}

# Median and range of a list of numbers: "median (low-high)".
spread() { tr ' ' '\n' | sort -g | awk '{v[NR]=$1} END {printf "%.2f (%.2f-%.2f)", v[int((NR+1)/2)], v[1], v[NR]}'; }

NGINX_URL="http://127.0.0.1:$NGINX_PORT/file.txt"
echo "wrk -t$THREADS, ${DURATION}s runs, $REPEATS interleaved pairs, 127.0.0.1, $(nproc) cores; load now: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %-22s %-22s %-20s %-20s %s\n' "figure" "server ÷ nginx" "server req/s" "server p99 ms" "nginx p99 ms" \
  "p99 ÷ nginx's"
for row in "CheckNewContent.php -c64:64:check" "CheckNewContent.php -c1024:1024:check" \
           "GetComps.php -c64:64:" "GetComps.php -c1024:1024:"; do
  IFS=: read -r name connections script <<<"$row"
  url=$BASE/GetComps.php lua=()
  [ -n "$script" ] && url=$BASE/CheckNewContent.php lua=("$WORK/$script.lua")
  ratios="" rates="" p99s="" nginx_p99s="" p99_ratios=""
  for _ in $(seq "$REPEATS"); do
    read -r nginx_rps nginx_p99 _ < <(measure "$connections" "$DURATION" "$NGINX_URL")
    read -r rps p99 _ < <(measure "$connections" "$DURATION" "$url" "${lua[@]}")
    ratios+="$(awk -v a="$rps" -v b="$nginx_rps" 'BEGIN{printf "%.4f ", a/b}')"
    p99_ratios+="$(awk -v a="$p99" -v b="$nginx_p99" 'BEGIN{printf "%.4f ", (b > 0 ? a/b : 0)}')"
    rates+="$rps " p99s+="$p99 " nginx_p99s+="$nginx_p99 "
  done
  printf '%-34s %-22s %-22s %-20s %-20s %s\n' "$name" "$(spread <<<"${ratios% }")" \
    "$(spread <<<"${rates% }" | sed 's/\.00//g')" "$(spread <<<"${p99s% }")" "$(spread <<<"${nginx_p99s% }")" \
    "$(spread <<<"${p99_ratios% }")"
done
timeouts="" nginx_timeouts="" p99s="" nginx_p99s=""
for _ in $(seq "$REPEATS"); do
  read -r _ nginx_p99 nginx_t < <(measure 2000 "$SOAK_DURATION" "$NGINX_URL")
  read -r _ p99 t < <(measure 2000 "$SOAK_DURATION" "$BASE/GetComps.php")
  timeouts+="$t " nginx_timeouts+="$nginx_t " p99s+="$p99 " nginx_p99s+="$nginx_p99 "
done
echo "2,000 keep-alive connections, ${SOAK_DURATION}s, GetComps.php: timeouts (> 2 s) server ${timeouts% }, nginx ${nginx_timeouts% };" \
  "p99 ms server $(spread <<<"${p99s% }"), nginx $(spread <<<"${nginx_p99s% }")"
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
