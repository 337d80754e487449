#!/usr/bin/env bash
# The remote configuration served by a plain web server as a deployment would serve it: Debian's
# nginx, started on a loopback port of its own, serves config/remote-config.json with its ETag and
# Last-Modified and gzip. Two starts of the game (tests/nginx/fetch-twice.scn) must see 200 and then
# 304, with the validators, gzip and the game's User-Agent in the requests. nginx is stopped and its
# folder removed. Exit 77 (skipped) only when nginx is not installed.
# usage: remote-config-from-nginx.sh BARBERSHOP   (run from the source tree)
set -euo pipefail
barbershop=$1
nginx=$(PATH="$PATH:/usr/sbin:/sbin" command -v nginx || true)
if [[ -z "$nginx" ]]; then
  echo "SKIP: nginx is not installed (scripts/install-deps installs nginx-light)"
  exit 77
fi

source "$(dirname "$0")/../support/own-server.sh"

# One process in the foreground, so that it stays the test's child and never changes its user.
start_nginx() {
  port=$(free_port)
  cat >"$work/nginx.conf" <<CONF
daemon off;
master_process off;
pid $work/nginx.pid;
error_log $work/error.log warn;
events { worker_connections 16; }
http {
  types { application/json json; }
  log_format game '\$status|\$http_if_none_match|\$http_if_modified_since|\$sent_http_content_encoding|\$http_user_agent';
  access_log $work/access.log game;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  gzip on;
  gzip_types application/json;
  gzip_min_length 1;
  server {
    listen 127.0.0.1:$port;
    root $PWD/config;
  }
}
CONF
  : >"$work/access.log"
  "$nginx" -c "$work/nginx.conf" -p "$work" -e "$work/error.log" >"$work/out.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 200); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  return 1
}

started=false
for _ in 1 2 3; do
  if start_nginx; then
    started=true
    break
  fi
done
$started || fail "nginx did not start: $(cat "$work/error.log" "$work/out.log" 2>/dev/null | tail -n 5)"

"$barbershop" --headless --quiet --data-dir "$work/game" --script tests/nginx/fetch-twice.scn \
  --setting "remote_config_url=http://127.0.0.1:$port/remote-config.json" \
  --setting internet_check_url=http://127.0.0.1:1/check --setting collector_url=http://127.0.0.1:1/collect \
  >"$work/game.txt" 2>&1 || fail "the game: $(tail -n 5 "$work/game.txt")"

mapfile -t requests <"$work/access.log"
[[ ${#requests[@]} == 2 ]] || fail "two requests expected, nginx saw ${#requests[@]}: ${requests[*]}"
IFS='|' read -r status1 etag1 since1 encoding1 agent1 <<<"${requests[0]}"
IFS='|' read -r status2 etag2 since2 encoding2 agent2 <<<"${requests[1]}"
[[ $status1 == 200 && $etag1 == - && $since1 == - ]] || fail "the first start: ${requests[0]}"
[[ $encoding1 == gzip ]] || fail "the first answer was not gzipped: ${requests[0]}"
[[ $status2 == 304 ]] || fail "the second start was not answered 304: ${requests[1]}"
[[ $etag2 != - && $since2 != - ]] || fail "the second start sent no validators: ${requests[1]}"
for agent in "$agent1" "$agent2"; do
  [[ $agent =~ ^barbershop/[0-9]+\.[0-9]+\.[0-9]+\ \(headless\)$ ]] || fail "User-Agent: $agent"
done
echo "nginx answered 200 (gzip) and then 304 to If-None-Match: $etag2, If-Modified-Since: $since2; User-Agent: $agent1"
echo "PASS"
