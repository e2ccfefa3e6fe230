# What the server benchmarks share; sourced, not run. Each needs SERVER (the binary) set first;
# bench_workspace makes WORK, the scratch folder, and cleans up after the script.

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

# Starts the server on DATABASE (a SQLite file or a PostgreSQL URL) on a free loopback port with
# its default limits, the pictures in $WORK/pictures. Sets SERVER_PID and PORT.
start_server_on() {
  "$SERVER" serve --listen 127.0.0.1:0 --db "$1" --pictures "$WORK/pictures" >"$WORK/server.out" 2>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do grep -q '^listening on' "$WORK/server.out" 2>/dev/null && break; sleep 0.05; done
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/server.out")
  [ -n "$PORT" ] || { echo "bench: the server did not start:" >&2; cat "$WORK/server.err" >&2; exit 1; }
}

# Signs up one player NAME with e-mail NAME@example.com on the server at PORT. Sets USER_ID,
# TOKEN, and the bodies CHECK_BODY (CheckNewContent.php) and CURRENCY_BODY (UpdateCurrency.php, which
# stores nothing and answers the server's totals), which is checked to be accepted.
sign_up_bench_player() {
  local name=$1 base=http://127.0.0.1:$PORT/Brisklane/ServerPHP reply
  reply=$(curl -s "$base/SignUp.php" --data "Namestring=$name&Surnamestring=Player&Emailstring=$name%40example.com&Cellstring=1&Passwordstring=$name-$RANDOM$RANDOM&ReferralCodestring=&useridfgastring=")
  USER_ID=$(sed -n 's/.*UserID:\([0-9]*\).*/\1/p' <<<"$reply")
  TOKEN=$(sed -n 's/.*Token:\([A-Za-z0-9_-]*\).*/\1/p' <<<"$reply")
  [ -n "$USER_ID" ] && [ -n "$TOKEN" ] || { echo "bench: sign-up failed: $reply" >&2; exit 1; }
  CHECK_BODY="idstring=$USER_ID&emailstring=$name%40example.com&namestring=$name&tokenstring=$TOKEN"
  CURRENCY_BODY="userIDstring=$USER_ID&userEmailstring=$name%40example.com&ticketstring=5&coinsstring=50&tokenstring=$TOKEN"
  [[ "$(curl -s "$base/UpdateCurrency.php" --data "$CURRENCY_BODY")" == "Record updated successfully|"* ]] ||
    { echo "bench: UpdateCurrency.php refused the bench body" >&2; exit 1; }
}

# A free loopback port.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# nginx under $WORK/nginx serving a 64-byte file.txt with a buffered access log, as the reference
# the server is measured beside. Sets NGINX_PORT; stop_nginx ends it.
start_nginx() {
  NGINX_PORT=$(free_port)
  mkdir -p "$WORK/nginx/html" "$WORK/nginx/logs"
  head -c 64 /dev/zero | tr '\0' 'x' >"$WORK/nginx/html/file.txt"
  chmod -R a+rX "$WORK/nginx"  # nginx workers may run as another user
  cat >"$WORK/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  access_log $WORK/nginx/logs/access.log combined buffer=64k flush=1s;
  client_body_temp_path $WORK/nginx/body;
  proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fastcgi;
  uwsgi_temp_path $WORK/nginx/uwsgi;
  scgi_temp_path $WORK/nginx/scgi;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $WORK/nginx/html;
  }
}
CONF
  nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf"
  for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$NGINX_PORT/file.txt" && break; sleep 0.05; done
}

stop_nginx() {
  [ -f "$WORK/nginx/nginx.pid" ] && kill -QUIT "$(cat "$WORK/nginx/nginx.pid")" 2>/dev/null
  return 0
}

# A wrk script $WORK/NAME.lua that POSTs BODY as a form.
post_script() {  # name, body
  cat >"$WORK/$1.lua" <<LUA
wrk.method = "POST"
wrk.body = "$2"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
}

# Signs up a player with the (form-escaped) e-mail EMAIL on the server at base URL BASE_URL. Sets
# PLAYER_ID and PLAYER_TOKEN.
sign_up_player() {  # base url, email
  local reply
  reply=$(curl -s "$1/SignUp.php" --data "Namestring=Bench&Surnamestring=P&Emailstring=$2&Cellstring=1&Passwordstring=bench-$RANDOM$RANDOM&ReferralCodestring=&useridfgastring=")
  PLAYER_ID=$(sed -n 's/.*UserID:\([0-9]*\).*/\1/p' <<<"$reply")
  PLAYER_TOKEN=$(sed -n 's/.*Token:\([A-Za-z0-9_-]*\).*/\1/p' <<<"$reply")
  [ -n "$PLAYER_ID" ] && [ -n "$PLAYER_TOKEN" ] || { echo "bench: sign-up failed: $reply" >&2; exit 1; }
}

# Players with sessions, and wrk scripts that spread the requests over them.
make_players() {  # base url, label; PLAYERS players
  local lua_currency=$WORK/$2-currency.lua lua_check=$WORK/$2-check.lua
  echo 'local bodies = {}' >"$lua_currency"
  echo 'local bodies = {}' >"$lua_check"
  for i in $(seq "$PLAYERS"); do
    local email="bench$i%40example.com"
    sign_up_player "$1" "$email"
    local id=$PLAYER_ID token=$PLAYER_TOKEN
    echo "bodies[$i] = \"userIDstring=$id&userEmailstring=$email&ticketstring=5&coinsstring=$((50 + i))&tokenstring=$token\"" >>"$lua_currency"
    echo "bodies[$i] = \"idstring=$id&emailstring=$email&namestring=Bench&tokenstring=$token\"" >>"$lua_check"
  done
  for lua in "$lua_currency" "$lua_check"; do
    cat >>"$lua" <<'LUA'
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local next_body = 0
setup = function(thread) end
init = function(args) next_body = math.random(#bodies) end
request = function()
  next_body = next_body % #bodies + 1
  return wrk.format("POST", nil, headers, bodies[next_body])
end
LUA
  done
}

# A scratch folder WORK (readable by nginx's workers, which may run as another user), removed with
# the game server and nginx when the script ends.
bench_workspace() {
  WORK=$(mktemp -d /tmp/brisk-bench-XXXXXX)
  chmod 755 "$WORK"
  SERVER_PID=""
  trap end_bench EXIT
}

end_bench() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  stop_nginx
  rm -rf "$WORK"
}
