#!/usr/bin/env bash
# Runs one scenario script against a development server of its own, started on a free loopback
# port and stopped afterwards; the game's remote configuration and internet check are pointed at
# it. The script says how the server runs in a comment line (paths from the source tree):
#   # devserver: --config config/remote-config.json --slow 2
# and, with a line "# collect: yes", the outboxes are delivered to its collector as well (to a port
# where nothing listens otherwise, so that the records a script counts stay in the outboxes).
# Everything else is run-scenario.sh's (exit, message and options lines).
# usage: run-with-devserver.sh DEVSERVER BINARY SCRIPT [more barbershop options]
set -u
devserver=$1
binary=$2
script=$3
shift 3
read -r -a server_options <<<"$(sed -n 's/^# devserver: *//p' "$script" | head -n 1)"
work=$(mktemp -d)
server_pid=
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
"$devserver" --port 0 --collect "$work/collected" "${server_options[@]}" >"$work/server.out" &
server_pid=$!
url=
for _ in $(seq 1 500); do
  url=$(sed -n 's/^listening on //p' "$work/server.out")
  [[ -n "$url" ]] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.01
done
if [[ -z "$url" ]]; then
  echo "the development server did not start"
  exit 1
fi
settings=(--setting "remote_config_url=$url/config" --setting "internet_check_url=$url/check")
# Without it the records stay in the outboxes: nothing listens on port 1.
if grep -q '^# collect: *yes' "$script"; then
  settings+=(--setting "collector_url=$url/collect")
else
  settings+=(--setting "collector_url=http://127.0.0.1:1/collect")
fi
"$(dirname "$0")/run-scenario.sh" "$binary" "$script" "${settings[@]}" "$@"
