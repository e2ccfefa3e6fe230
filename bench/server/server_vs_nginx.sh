#!/usr/bin/env bash
# Requests per second of the game server's CheckNewContent.php and UpdateCurrency.php, against nginx
# serving a 64-byte static file on the same machine, all on 127.0.0.1. Builds nothing.
#   server_vs_nginx.sh PATH/TO/brisklane-server [SECONDS per run, default 10] [CONNECTIONS, default 64]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server [seconds] [connections]}
DURATION=${2:-10}
CONNECTIONS=${3:-64}
THREADS=4
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "bench: no server binary at $SERVER" >&2; exit 1; }

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
bench_workspace

# The game server, and one player with a session for the player scripts.
start_game_server
sign_up_bench_player Bench
BASE=http://127.0.0.1:$PORT/Brisklane/ServerPHP

post_script check "$CHECK_BODY"
post_script currency "$CURRENCY_BODY"

start_nginx

rate() {  # url [lua script]
  local args=(-t"$THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency)
  [ $# -gt 1 ] && args+=(-s "$2")
  wrk "${args[@]}" "$1" >"$WORK/wrk.out"
  local errors
  errors=$(grep -E 'Non-2xx|Socket errors' "$WORK/wrk.out" || true)
  [ -n "$errors" ] && echo "bench: $1: $errors" >&2
  awk '/^Requests\/sec:/ {printf "%.0f", $2}' "$WORK/wrk.out"
}

echo "wrk -t$THREADS -c$CONNECTIONS -d${DURATION}s on 127.0.0.1, $(nproc) cores"
NGINX_RPS=$(rate "http://127.0.0.1:$NGINX_PORT/file.txt")
CHECK_RPS=$(rate "$BASE/CheckNewContent.php" "$WORK/check.lua")
CURRENCY_RPS=$(rate "$BASE/UpdateCurrency.php" "$WORK/currency.lua")
printf '%-40s %12s %10s\n' "request" "requests/s" "vs nginx"
printf '%-40s %12s %10s\n' "nginx GET 64-byte static file" "$NGINX_RPS" "1.00"
printf '%-40s %12s %10s\n' "CheckNewContent.php POST" "$CHECK_RPS" "$(awk -v a="$CHECK_RPS" -v b="$NGINX_RPS" 'BEGIN{printf "%.2f", a/b}')"
printf '%-40s %12s %10s\n' "UpdateCurrency.php POST (SQLite write)" "$CURRENCY_RPS" "$(awk -v a="$CURRENCY_RPS" -v b="$NGINX_RPS" 'BEGIN{printf "%.2f", a/b}')"
