# What the server benchmarks share; sourced, not run. Each needs SERVER (the binary) and WORK (a
# scratch folder) set first.

# Seeds a demo database in $WORK and starts the server on a free loopback port with its access
# log on, as in production; extra arguments go to `serve`. Sets SERVER_PID and PORT.
start_game_server() {
  "$SERVER" admin seed-demo --db "$WORK/server.db" --pictures "$WORK/pictures" >/dev/null
  "$SERVER" serve --listen 127.0.0.1:0 --db "$WORK/server.db" --pictures "$WORK/pictures" --log "$WORK/server.log" \
    "$@" >"$WORK/server.out" 2>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do grep -q '^listening on' "$WORK/server.out" 2>/dev/null && break; sleep 0.05; done
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/server.out")
  [ -n "$PORT" ] || { echo "bench: the server did not start:" >&2; cat "$WORK/server.err" >&2; exit 1; }
}

# Signs up one player NAME with e-mail NAME@example.com on the server at PORT. Sets USER_ID,
# TOKEN, and the bodies CHECK_BODY (CheckNewContent.php) and CURRENCY_BODY (UpdateCurrency.php),
# which is checked to be accepted.
sign_up_bench_player() {
  local name=$1 base=http://127.0.0.1:$PORT/Brisklane/ServerPHP reply
  reply=$(curl -s "$base/SignUp.php" --data "Namestring=$name&Surnamestring=Player&Emailstring=$name%40example.com&Cellstring=1&Passwordstring=$name-$RANDOM$RANDOM&ReferralCodestring=&useridfgastring=")
  USER_ID=$(sed -n 's/.*UserID:\([0-9]*\).*/\1/p' <<<"$reply")
  TOKEN=$(sed -n 's/.*Token:\([A-Za-z0-9_-]*\).*/\1/p' <<<"$reply")
  [ -n "$USER_ID" ] && [ -n "$TOKEN" ] || { echo "bench: sign-up failed: $reply" >&2; exit 1; }
  CHECK_BODY="idstring=$USER_ID&emailstring=$name%40example.com&namestring=$name&tokenstring=$TOKEN"
  CURRENCY_BODY="userIDstring=$USER_ID&userEmailstring=$name%40example.com&ticketstring=5&coinsstring=50&tokenstring=$TOKEN"
  [ "$(curl -s "$base/UpdateCurrency.php" --data "$CURRENCY_BODY")" = "Record updated successfully" ] ||
    { echo "bench: UpdateCurrency.php refused the bench body" >&2; exit 1; }
}
