#!/usr/bin/env bash
# The money scripts from 64 players (one per connection, wrk -t4 -c64), each request a new
# operation with its own request id, against the bare loop of the same transaction (wallet_loop:
# the request id claimed, the wallet's checked change with its ledger row, the answer kept, one
# transaction each, the server's PRAGMAs, one thread), on 127.0.0.1: ExchangeTickets.php,
# ClaimSteps.php and EnterComp.php. REPEATS pairs (default 3), the two sides interleaved; prints
# each ratio's median and range. Builds nothing.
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

# The walking bounds are lifted: the load claims steps far faster than anyone walks.
start_game_server --step-pace 1000000000 --steps-per-day 1000000000000
BASE="http://127.0.0.1:$PORT/Brisklane/ServerPHP"
"$SERVER" admin add-competition --db "$WORK/server.db" --pictures "$WORK/pictures" --name "Bench" \
  --end-date 2099-01-01-00-00-00 --tickets 1 --description "-" --question "-" --answer True --rules "-" \
  --picture "$(ls "$WORK"/pictures/*.png | head -1)" >"$WORK/competition.out"
COMPETITION=$(sed -n 's/^added competition \([0-9]*\).*/\1/p' "$WORK/competition.out")

# One wrk script per script: each request of a player is a new operation with a fresh request id.
money_players() {
  for kind in exchange steps entry; do echo 'local bodies = {}' >"$WORK/money-$kind.lua"; done
  for i in $(seq "$PLAYERS"); do
    local email="money$i%40example.com"
    sign_up_player "$BASE" "$email"
    local id=$PLAYER_ID token=$PLAYER_TOKEN
    "$SERVER" admin adjust --db "$WORK/server.db" --player "$id" --tickets 1000000000 --coins 2000000000 \
      --reason "bench load" >/dev/null
    local who="userIDstring=$id&userEmailstring=$email"
    echo "bodies[$i] = {\"$who&offerstring=1&requestidstring=\", \"&tokenstring=$token\"}" >>"$WORK/money-exchange.lua"
    echo "bodies[$i] = {\"$who&stepsstring=1000&viewstring=&requestidstring=\", \"&tokenstring=$token\"}" >>"$WORK/money-steps.lua"
    echo "bodies[$i] = {\"$who&userNamestring=Bench&compNamestring=Bench&compIDstring=$COMPETITION&answerstring=True&requestidstring=\", \"&tokenstring=$token\"}" >>"$WORK/money-entry.lua"
  done
  for kind in exchange steps entry; do
    cat >>"$WORK/money-$kind.lua" <<'LUA'
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
local last = "AQgw"  -- a sixteen-byte id's last character carries two bits
local next_body = 0
local function request_id()
  local id = {}
  for i = 1, 21 do local k = math.random(64); id[i] = alphabet:sub(k, k) end
  local k = math.random(4); id[22] = last:sub(k, k)
  return table.concat(id)
end
init = function(args) math.randomseed(os.time() + math.random(1000000)); next_body = math.random(#bodies) end
request = function()
  next_body = next_body % #bodies + 1
  local body = bodies[next_body]
  return wrk.format("POST", nil, headers, body[1] .. request_id() .. body[2])
end
LUA
  done
}
money_players

spread() { tr ' ' '\n' | sort -g | awk '{v[NR]=$1} END {printf "%.2f (%.2f-%.2f)", v[int((NR+1)/2)], v[1], v[NR]}'; }

for row in "exchange ExchangeTickets.php" "steps ClaimSteps.php" "entry EnterComp.php"; do
  read -r kind script <<<"$row"
  ratios="" rates="" loops=""
  for i in $(seq "$REPEATS"); do
    wrk -t4 -c"$PLAYERS" -d"${DURATION}s" -s "$WORK/money-$kind.lua" "$BASE/$script" >"$WORK/wrk.out"
    grep -E 'Non-2xx|Socket errors' "$WORK/wrk.out" >&2 || true
    rps=$(awk '/^Requests\/sec:/ {printf "%.0f", $2}' "$WORK/wrk.out")
    loop=$("$LOOP" "$WORK/loop-$kind-$i.db" "$DURATION" "$PLAYERS" "$kind")
    ratios+="$(awk -v a="$rps" -v b="$loop" 'BEGIN{printf "%.4f ", a/b}')" rates+="$rps " loops+="$loop "
  done
  printf '%-34s %-22s %-22s %s\n' "$script, $PLAYERS players" "$(spread <<<"${ratios% }") vs loop" \
    "$(spread <<<"${rates% }" | sed 's/\.00//g') req/s" "loop $(spread <<<"${loops% }" | sed 's/\.00//g')/s"
done
