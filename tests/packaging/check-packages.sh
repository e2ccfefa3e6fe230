#!/bin/bash
# Builds the Debian packages from a build folder with cpack and checks them as an operator would
# meet them: their contents and control fields (dpkg-deb), the systemd unit (systemd-analyze
# verify, and its sandboxing's exposure), and the packaged server started from the extracted
# package with its own config file, answering /health and draining on SIGTERM.
#   check-packages.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-packages: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
server_deb=$(ls "$work"/out/brisklane-server_*.deb)
app_deb=$(ls "$work"/out/brisklane_*.deb)

expect_contents() {
  local deb=$1
  shift
  local listed
  listed=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for path in "$@"; do
    grep -qx "$path" <<<"$listed" || fail "$(basename "$deb") lacks $path"
  done
}
expect_contents "$server_deb" ./usr/bin/brisklane-server ./usr/lib/brisklane-server/brisklane-video.so \
  ./usr/lib/systemd/system/brisklane-server.service \
  ./etc/brisklane/server.conf ./etc/logrotate.d/brisklane-server ./usr/share/doc/brisklane-server/README.md \
  ./usr/share/doc/brisklane-server/examples/nginx-two-servers.conf
expect_contents "$app_deb" ./usr/bin/brisklane

[ "$(dpkg-deb -f "$server_deb" Package)" = brisklane-server ] || fail "the server's package has another name"
[ "$(dpkg-deb -f "$app_deb" Package)" = brisklane ] || fail "the app's package has another name"
for dependency in adduser libpq5 libsqlite3-0 libsodium23 libavformat59; do
  dpkg-deb -f "$server_deb" Depends | grep -q "$dependency" || fail "the server's package does not depend on $dependency"
done
for dependency in libsdl2-2.0-0 fonts-dejavu-core; do
  dpkg-deb -f "$app_deb" Depends | grep -q "$dependency" || fail "the app's package does not depend on $dependency"
done
dpkg-deb -I "$server_deb" conffiles | grep -qx /etc/brisklane/server.conf || fail "the config file is not a conffile"
dpkg-deb -I "$server_deb" postinst | grep -q "adduser --system" || fail "the package makes no user of its own"

root=$work/root
dpkg-deb -x "$server_deb" "$root"
unit=$root/usr/lib/systemd/system/brisklane-server.service
for setting in User=brisklane StateDirectory=brisklane LogsDirectory=brisklane ProtectSystem=strict \
  NoNewPrivileges=yes LimitNOFILE= "ExecStart=/usr/bin/brisklane-server serve --config /etc/brisklane/server.conf"; do
  grep -q "^$setting" "$unit" || fail "the unit lacks $setting"
done
# The package is not installed here, so only its binary's absence may be reported.
verified=$(systemd-analyze verify "$unit" 2>&1 | grep -v "Command /usr/bin/brisklane-server is not executable" || true)
[ -z "$verified" ] || fail "systemd-analyze verify: $verified"
exposure=$(systemd-analyze security --offline=yes "$unit" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
[ -n "$exposure" ] || fail "systemd-analyze security gave no exposure level"
awk -v e="$exposure" 'BEGIN { exit !(e <= 2.5) }' || fail "the unit's exposure level is $exposure, above 2.5"

# The demo seed makes its video with the package's own video module, found beside the binary.
LD_DEBUG=files "$root/usr/bin/brisklane-server" admin seed-demo --db "$work/server.db" --pictures "$work/pictures" \
  >"$work/seed.log" 2>&1 || fail "the packaged seed-demo failed: $(tail -5 "$work/seed.log")"
grep -q "file=$root/usr/bin/../lib/brisklane-server/brisklane-video.so" "$work/seed.log" ||
  fail "the packaged server did not load the packaged video module"

# The packaged server, started from the extracted package with the packaged config; the paths
# that would be the unit's state folder are given on the command line, which wins over the file.
mkfifo "$work/out.fifo"
"$root/usr/bin/brisklane-server" serve --config "$root/etc/brisklane/server.conf" --listen 127.0.0.1:0 \
  --db "$work/server.db" --pictures "$work/pictures" --log "$work/access.log" >"$work/out.fifo" 2>"$work/err.log" &
server_pid=$!
exec 3<"$work/out.fifo"
read -r -t 30 line <&3 || fail "the packaged server did not start: $(cat "$work/err.log")"
port=${line##*:}
[[ "$line" == "listening on 127.0.0.1:"* ]] || fail "unexpected first line: $line"
health=$(curl -s --max-time 10 "http://127.0.0.1:$port/health")
[ "$health" = OK ] || fail "/health answered \"$health\""
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
server_pid=
[ "$status" = 0 ] || fail "the server exited with $status after SIGTERM"
grep -q '"/health" 200' "$work/access.log" || fail "the access log lacks the health check"
echo "check-packages: both packages built and checked"
