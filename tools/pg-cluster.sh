#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on 127.0.0.1, for the tests and the benchmarks.
#   pg-cluster.sh start STATE_DIR [SETTING=VALUE ...]   initdb into a temporary folder, start it on a free
#                                                      port, write its base URL (no database) to STATE_DIR/url
#   pg-cluster.sh stop STATE_DIR                       stop it, and any started under STATE_DIR/*/, and
#                                                      remove their files
#   pg-cluster.sh pause STATE_DIR                      stop it at once, as a crash would, keeping its data
#   pg-cluster.sh resume STATE_DIR                     start it again on the same port
# A start first stops whatever an interrupted run left under STATE_DIR. As root the cluster runs as
# the postgres user, since initdb refuses root. Only loopback connections reach it (trust login).
# BRISK_SKIP_POSTGRES=1 makes start do nothing, so the tests skip their PostgreSQL variants.
set -euo pipefail

usage() { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 2 ] || usage
COMMAND=$1
STATE=$2
shift 2

BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

data_dir() { [ -f "$STATE/data-dir" ] && cat "$STATE/data-dir"; }

pause_cluster() {
  local data
  data=$(data_dir) || return 0
  if [ -f "$data/postmaster.pid" ]; then
    as_owner "$BIN/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

stop_cluster() {
  local nested
  for nested in "$STATE"/*/; do
    [ -f "$nested/data-dir" ] && "$0" stop "${nested%/}"
  done
  pause_cluster
  local data
  data=$(data_dir) || return 0
  rm -rf "$(dirname "$data")"
  rm -f "$STATE/data-dir" "$STATE/url" "$STATE/port"
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start_server() {  # data dir, port
  local root
  root=$(dirname "$1")
  as_owner "$BIN/pg_ctl" -D "$1" -l "$root/server.log" -w -t 30 -o "-p $2" start >/dev/null
}

start_cluster() {
  stop_cluster
  rm -f "$STATE/url"
  if [ -n "${BRISK_SKIP_POSTGRES:-}" ]; then
    echo "pg-cluster: BRISK_SKIP_POSTGRES is set; no cluster started, the PostgreSQL variants will skip"
    return 0
  fi
  if [ -z "$BIN" ] || [ ! -x "$BIN/initdb" ]; then
    echo "pg-cluster: PostgreSQL is not installed (Debian's postgresql package; ./brisk installs it)." >&2
    echo "pg-cluster: set BRISK_SKIP_POSTGRES=1 to run the tests without their PostgreSQL variants." >&2
    return 1
  fi
  mkdir -p "$STATE"
  local root data
  root=$(mktemp -d /tmp/brisk-pg-XXXXXX)
  data=$root/data
  echo "$data" >"$STATE/data-dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$root"
  as_owner "$BIN/initdb" -D "$data" -U brisk -A trust -E UTF8 --locale=C --no-sync >"$root/initdb.log" 2>&1 || {
    cat "$root/initdb.log" >&2
    return 1
  }
  {
    echo "listen_addresses = '127.0.0.1'"
    echo "unix_socket_directories = '$root'"
    echo "max_connections = 300"
    # Throwaway data: an operating-system crash may lose it, a crash of PostgreSQL may not.
    echo "fsync = off"
    echo "full_page_writes = off"
    for setting in "$@"; do echo "${setting%%=*} = '${setting#*=}'"; done
  } | as_owner tee -a "$data/postgresql.conf" >/dev/null
  local port
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" && continue
    if start_server "$data" "$port"; then
      echo "$port" >"$STATE/port"
      echo "postgresql://brisk@127.0.0.1:$port" >"$STATE/url"
      echo "pg-cluster: PostgreSQL $("$BIN/postgres" --version | awk '{print $3}') on 127.0.0.1:$port, data in $data"
      return 0
    fi
  done
  echo "pg-cluster: the cluster did not start:" >&2
  tail -n 20 "$root/server.log" >&2 || true
  return 1
}

resume_cluster() {
  local data
  data=$(data_dir) || { echo "pg-cluster: no cluster under $STATE" >&2; return 1; }
  start_server "$data" "$(cat "$STATE/port")"
}

case "$COMMAND" in
  start) start_cluster "$@" ;;
  stop) stop_cluster ;;
  pause) pause_cluster ;;
  resume) resume_cluster ;;
  *) usage ;;
esac
