#!/usr/bin/env bash
# Requests per second of UpdateCurrency.php (64 players, one per connection), CheckNewContent.php
# and GetComps.php on three deployments, all on 127.0.0.1: one server on SQLite, one server on
# PostgreSQL, and two servers on one PostgreSQL database behind nginx (server/deploy's config).
# For PostgreSQL it also counts the statements (one round trip each) per request, and tries
# UpdateCurrency.php at several connection-pool sizes. Builds nothing.
#   stores.sh PATH/TO/brisklane-server [SECONDS per run, default 10] [CONNECTIONS, default 64]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server [seconds] [connections]}
DURATION=${2:-10}
CONNECTIONS=${3:-64}
THREADS=4
PLAYERS=64
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
for tool in wrk nginx curl psql; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "bench: no server binary at $SERVER" >&2; exit 1; }

WORK=$(mktemp -d /tmp/brisk-bench-stores-XXXXXX)
chmod 755 "$WORK"
cleanup() {
  stop_servers
  "$ROOT/tools/pg-cluster.sh" stop "$WORK/pg" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
# The servers and nginx start inside $(...), a subshell whose variables die with it, so their pids
# are kept in files.
stop_servers() {
  if [ -f "$WORK/pids" ]; then
    while read -r pid; do
      kill "$pid" 2>/dev/null || continue
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    done <"$WORK/pids"
    rm -f "$WORK/pids"
  fi
  if [ -f "$WORK/nginx/nginx.pid" ]; then
    kill -QUIT "$(cat "$WORK/nginx/nginx.pid")" 2>/dev/null || true
    sleep 0.3
  fi
}
trap cleanup EXIT
# shellcheck source=lib.sh
source "$HERE/lib.sh"  # make_players; the definitions below are this script's own

# pg_stat_statements counts every statement as it ends: the round trips, and where their time goes.
"$ROOT/tools/pg-cluster.sh" start "$WORK/pg" shared_preload_libraries=pg_stat_statements >/dev/null
PG=$(cat "$WORK/pg/url")
psql "$PG/postgres" -qc "CREATE EXTENSION pg_stat_statements" >/dev/null

start_server() {  # name, db, pool; prints the port
  local out=$WORK/$1.out
  "$SERVER" serve --listen 127.0.0.1:0 --db "$2" --db-pool "$3" --pictures "$WORK/pictures" --log "$WORK/$1.log" \
    --trusted-proxy 127.0.0.1 >"$out" 2>&1 &
  echo $! >>"$WORK/pids"
  for _ in $(seq 100); do grep -q '^listening on' "$out" 2>/dev/null && break; sleep 0.05; done
  local port
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
  [ -n "$port" ] || { echo "bench: the server did not start:" >&2; cat "$out" >&2; exit 1; }
  echo "$port"
}

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

start_nginx() {  # first port, second port; prints the listen port
  local NGINX_DIR=$WORK/nginx
  mkdir -p "$NGINX_DIR/tmp"
  chmod 755 "$NGINX_DIR"
  local port
  port=$(free_port)
  sed -e "s/@LISTEN@/127.0.0.1:$port/g" -e "s/@SERVER_1@/127.0.0.1:$1/g" -e "s/@SERVER_2@/127.0.0.1:$2/g" \
    -e 's/^  access_log .*/  access_log off;/' \
    "$ROOT/server/deploy/nginx-two-servers.conf" >"$NGINX_DIR/nginx.conf"
  nginx -p "$NGINX_DIR" -c nginx.conf -e error.log
  for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.05; done
  echo "$port"
}

statements() {  # database name: statements run in it since the last reset
  psql "$PG/postgres" -Atc "SELECT coalesce(sum(calls), 0) FROM pg_stat_statements s
    JOIN pg_database d ON d.oid = s.dbid WHERE d.datname = '$1'"
}

# The statements of the last run in database $1, each with its calls per request and its mean
# time inside PostgreSQL.
statement_times() {
  psql "$PG/postgres" -Atc "SELECT round(calls::numeric / $REQUESTS, 2) || ' per request, ' ||
      round(mean_exec_time::numeric * 1000, 1) || ' us each: ' || left(regexp_replace(query, '\s+', ' ', 'g'), 90)
    FROM pg_stat_statements s JOIN pg_database d ON d.oid = s.dbid
    WHERE d.datname = '$1' AND calls > $REQUESTS / 10 ORDER BY calls DESC" | sed 's/^/    /'
}

rate() {  # url [lua script]; sets RPS, REQUESTS and P99
  local args=(-t"$THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --latency)
  [ $# -gt 1 ] && args+=(-s "$2")
  wrk "${args[@]}" "$1" >"$WORK/wrk.out"
  local errors
  errors=$(grep -E 'Non-2xx|Socket errors' "$WORK/wrk.out" || true)
  [ -n "$errors" ] && echo "bench: $1: $errors" >&2
  REQUESTS=$(awk '/requests in/ {print $1}' "$WORK/wrk.out")
  P99=$(awk '$1 == "99%" {print $2}' "$WORK/wrk.out")
  RPS=$(awk '/^Requests\/sec:/ {printf "%.0f", $2}' "$WORK/wrk.out")
}

row() {  # deployment, script, url, lua, database name or empty
  local per=""
  [ -n "$5" ] && psql "$PG/postgres" -qAtc "SELECT pg_stat_statements_reset()" >/dev/null
  if [ -n "$4" ]; then rate "$3" "$4"; else rate "$3"; fi
  [ -n "$5" ] && per=$(awk -v s="$(statements "$5")" -v n="$REQUESTS" 'BEGIN{printf "%.2f", s/n}')
  printf '%-30s %-22s %12s %10s %14s\n' "$1" "$2" "$RPS" "$P99" "${per:--}"
  if [ -n "$5" ] && [ -n "${DETAIL:-}" ]; then statement_times "$5"; fi
}

run_deployment() {  # label, base url, database name or empty
  make_players "$2" "$1"
  row "$1" "UpdateCurrency.php" "$2/UpdateCurrency.php" "$WORK/$1-currency.lua" "$3"
  row "$1" "CheckNewContent.php" "$2/CheckNewContent.php" "$WORK/$1-check.lua" "$3"
  row "$1" "GetComps.php" "$2/GetComps.php" "" "$3"
}

new_pg_database() {  # name; prints the URL
  psql "$PG/postgres" -qc "CREATE DATABASE $1" >/dev/null
  echo "$PG/$1"
}

echo "wrk -t$THREADS -c$CONNECTIONS -d${DURATION}s on 127.0.0.1, $(nproc) cores; $PLAYERS players; demo catalogue"
printf '%-30s %-22s %12s %10s %14s\n' "deployment" "script" "requests/s" "p99" "statements/req"

"$SERVER" admin seed-demo --db "$WORK/server.db" --pictures "$WORK/pictures" >/dev/null
port=$(start_server sqlite "$WORK/server.db" 32)
run_deployment "SQLite, one server" "http://127.0.0.1:$port/Brisklane/ServerPHP" ""
stop_servers

url=$(new_pg_database one)
"$SERVER" admin seed-demo --db "$url" --pictures "$WORK/pictures" >/dev/null
port=$(start_server pg-one "$url" 32)
DETAIL=1 run_deployment "PostgreSQL, one server" "http://127.0.0.1:$port/Brisklane/ServerPHP" one
stop_servers

url=$(new_pg_database two)
"$SERVER" admin seed-demo --db "$url" --pictures "$WORK/pictures" >/dev/null
first=$(start_server pg-two-a "$url" 32)
second=$(start_server pg-two-b "$url" 32)
balancer=$(start_nginx "$first" "$second")
run_deployment "PostgreSQL, two behind nginx" "http://127.0.0.1:$balancer/Brisklane/ServerPHP" two
stop_servers

echo
echo "UpdateCurrency.php on PostgreSQL, one server, by connection-pool size (--db-pool):"
url=$(new_pg_database pools)
"$SERVER" admin seed-demo --db "$url" --pictures "$WORK/pictures" >/dev/null
port=$(start_server pool-setup "$url" 32)
make_players "http://127.0.0.1:$port/Brisklane/ServerPHP" pools
stop_servers
for pool in 2 4 8 16 32 64; do
  port=$(start_server "pool-$pool" "$url" "$pool")
  row "pool $pool" "UpdateCurrency.php" "http://127.0.0.1:$port/Brisklane/ServerPHP/UpdateCurrency.php" \
    "$WORK/pools-currency.lua" pools
  stop_servers
done
