#!/usr/bin/env bash
# The server's rows of the speed table (bench/README.md): the read path beside nginx and the
# wallet writes beside a bare loop of the same transaction. Builds nothing.
#   server_rows.sh PATH/TO/brisklane-server PATH/TO/wallet_loop [SECONDS per run] [REPEATS] [SOAK SECONDS]
set -euo pipefail
SERVER=${1:?usage: $0 PATH/TO/brisklane-server PATH/TO/wallet_loop [seconds] [repeats] [soak seconds]}
LOOP=${2:?usage: $0 PATH/TO/brisklane-server PATH/TO/wallet_loop [seconds] [repeats] [soak seconds]}
HERE=$(cd "$(dirname "$0")" && pwd)
"$HERE/read_ratios.sh" "$SERVER" "${3:-5}" "${4:-3}" "${5:-60}"
"$HERE/wallet_ratio.sh" "$SERVER" "$LOOP" "${3:-5}" "${4:-3}"
