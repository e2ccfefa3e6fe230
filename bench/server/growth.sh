#!/usr/bin/env bash
# A store benchmark that takes its database (entry_growth, overview_growth) on both stores: a new
# SQLite file, then a new database on a throwaway PostgreSQL cluster on 127.0.0.1
# (tools/pg-cluster.sh). Builds nothing.
#   growth.sh PATH/TO/entry_growth [SIZES] [REQUESTS a round] [ROUNDS]
set -euo pipefail
GROWTH=${1:?usage: $0 PATH/TO/entry_growth [sizes] [requests] [rounds]}
shift
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
command -v psql >/dev/null || { echo "bench: psql is missing" >&2; exit 1; }
WORK=$(mktemp -d /tmp/brisk-bench-growth-XXXXXX)
chmod 755 "$WORK"
trap '"$ROOT/tools/pg-cluster.sh" stop "$WORK/pg" >/dev/null 2>&1 || true; rm -rf "$WORK"' EXIT

echo "SQLite"
"$GROWTH" "$WORK/growth.db" "$@"
"$ROOT/tools/pg-cluster.sh" start "$WORK/pg" >/dev/null
PG=$(cat "$WORK/pg/url")
psql "$PG/postgres" -qc "CREATE DATABASE growth" >/dev/null
echo "PostgreSQL"
"$GROWTH" "$PG/growth" "$@"
