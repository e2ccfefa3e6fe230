#!/usr/bin/env bash
# UpdateCurrency.php from 64 players (one per connection, wrk -t4 -c64) against the bare loop of
# the same wallet update (wallet_loop: one transaction per update, the server's PRAGMAs, one
# thread), on 127.0.0.1. REPEATS pairs (default 3), the two sides interleaved; prints the ratio's
# median and range. Builds nothing.
#   wallet_ratio.sh PATH/TO/brisklane-server PATH/TO/wallet_loop [SECONDS per run, default 5] [REPEATS]
set -euo pipefail

SERVER=${1:?usage: $0 PATH/TO/brisklane-server PATH/TO/wallet_loop [seconds] [repeats]}
LOOP=${2:?usage: $0 PATH/TO/brisklane-server PATH/TO/wallet_loop [seconds] [repeats]}
DURATION=${3:-5}
REPEATS=${4:-3}
PLAYERS=64
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$SERVER" ] && [ -x "$LOOP" ] || { echo "bench: no server or wallet_loop binary" >&2; exit 1; }

# shellcheck source=lib.sh
source "$HERE/lib.sh"
bench_workspace

start_game_server
make_players "http://127.0.0.1:$PORT/Brisklane/ServerPHP" wallet

spread() { tr ' ' '\n' | sort -g | awk '{v[NR]=$1} END {printf "%.2f (%.2f-%.2f)", v[int((NR+1)/2)], v[1], v[NR]}'; }

ratios="" rates="" loops=""
for i in $(seq "$REPEATS"); do
  wrk -t4 -c"$PLAYERS" -d"${DURATION}s" -s "$WORK/wallet-currency.lua" \
    "http://127.0.0.1:$PORT/Brisklane/ServerPHP/UpdateCurrency.php" >"$WORK/wrk.out"
  grep -E 'Non-2xx|Socket errors' "$WORK/wrk.out" >&2 || true
  rps=$(awk '/^Requests\/sec:/ {printf "%.0f", $2}' "$WORK/wrk.out")
  loop=$("$LOOP" "$WORK/loop-$i.db" "$DURATION" "$PLAYERS")
  ratios+="$(awk -v a="$rps" -v b="$loop" 'BEGIN{printf "%.4f ", a/b}')" rates+="$rps " loops+="$loop "
done
printf '%-34s %-22s %-22s %s\n' "UpdateCurrency.php, $PLAYERS players" "$(spread <<<"${ratios% }") vs loop" \
  "$(spread <<<"${rates% }" | sed 's/\.00//g') req/s" "loop $(spread <<<"${loops% }" | sed 's/\.00//g')/s"
