#!/usr/bin/env bash
# The game's reports loaded straight into ClickHouse, as an analyst's store takes them: Debian's
# clickhouse-server is started on loopback ports of its own with a data folder of its own, the
# project's schema (config/clickhouse/schema.sql) is loaded, two days of autoplay with ads are
# delivered through collector_url (with {outbox}, no bridge), the first day's records a second time
# as after answers that were lost, and SQL checks what arrived: every record once (after FINAL),
# revenue per network and day the same in both tables, every envelope field filled. The server is
# stopped and its folder removed.
# Exit 77 (skipped) only when the server is not installed.
# usage: reports-into-clickhouse.sh BARBERSHOP   (run from the source tree)
set -euo pipefail
barbershop=$1
server=$(PATH="$PATH:/usr/sbin:/sbin" command -v clickhouse-server || true)
client=$(command -v clickhouse-client || true)
if [[ -z "$server" || -z "$client" ]]; then
  echo "SKIP: clickhouse-server or clickhouse-client is not installed (scripts/install-deps installs both)"
  exit 77
fi

source "$(dirname "$0")/../support/own-server.sh"

start_server() {
  http_port=$(free_port)
  tcp_port=$(free_port)
  rm -rf "$work/server"
  mkdir -p "$work/server/data" "$work/server/tmp"
  cat >"$work/server/users.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <profiles><default></default></profiles>
  <users>
    <default>
      <password></password>
      <networks><ip>127.0.0.1</ip></networks>
      <profile>default</profile>
      <quota>default</quota>
    </default>
  </users>
  <quotas><default></default></quotas>
</yandex>
XML
  cat >"$work/server/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <logger>
    <level>warning</level>
    <log>$work/server/server.log</log>
    <errorlog>$work/server/error.log</errorlog>
  </logger>
  <listen_host>127.0.0.1</listen_host>
  <http_port>$http_port</http_port>
  <tcp_port>$tcp_port</tcp_port>
  <path>$work/server/data/</path>
  <tmp_path>$work/server/tmp/</tmp_path>
  <users_config>$work/server/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mark_cache_size>268435456</mark_cache_size>
</yandex>
XML
  "$server" --config-file="$work/server/config.xml" >"$work/server/out.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 600); do
    if "$client" --port "$tcp_port" --query "SELECT 1" >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  return 1
}

# A port taken between the look and the server's start is tried again with others.
started=false
for _ in 1 2 3; do
  if start_server; then
    started=true
    break
  fi
done
$started || fail "clickhouse-server did not start: $(tail -n 5 "$work/server/error.log" "$work/server/out.log" 2>/dev/null)"

sql() { "$client" --port "$tcp_port" --query "$1"; }
"$client" --port "$tcp_port" --multiquery <config/clickhouse/schema.sql

# The setting the README shows, on this server's port.
settings_query="input_format_skip_unknown_fields=1&input_format_import_nested_json=1&date_time_input_format=best_effort"
collector="http://127.0.0.1:$http_port/?query=INSERT%20INTO%20game.{outbox}%20FORMAT%20JSONEachRow&$settings_query"
game=(--headless --data-dir "$work/game" --quiet --print-reports
  --setting remote_config_url=http://127.0.0.1:1/config --setting internet_check_url=http://127.0.0.1:1/check
  --setting 'ad_network={"fill_rate":1,"networks":["House Exchange","Corner Bidding","Parlour Media"]}')
delivering=(--setting "collector_url=$collector")

# The first day the collector cannot be reached (nothing listens on port 1): its records wait.
"$barbershop" "${game[@]}" --setting collector_url=http://127.0.0.1:1/collect --seed 3 \
  --script tests/data/ads/start-ads.scn --autoplay 12 >"$work/day1.txt" ||
  fail "the first day's autoplay: $(tail -n 3 "$work/day1.txt")"
for outbox in analytics attribution; do
  cp "$work/game/outbox/$outbox.jsonl" "$work/day1-$outbox.jsonl"
  [[ -s "$work/day1-$outbox.jsonl" ]] || fail "the first day stored no $outbox records"
done
# The second day delivers them and its own as it plays; what is left goes on the next start.
"$barbershop" "${game[@]}" "${delivering[@]}" --seed 4 --script tests/clickhouse/next-day-with-ads.scn \
  --autoplay 8 >"$work/day2.txt" || fail "the second day's autoplay: $(tail -n 3 "$work/day2.txt")"
"$barbershop" "${game[@]}" "${delivering[@]}" --seed 5 --script tests/clickhouse/deliver.scn >"$work/deliver.txt" ||
  fail "delivering what was left: $(tail -n 3 "$work/deliver.txt")"
for outbox in analytics attribution; do
  [[ -s "$work/game/outbox/$outbox.jsonl" ]] && fail "records of $outbox are still waiting: the collector refused them"
done

# As if the answers to the first day's batches had been lost: they are back in the outboxes and go
# again. Parts stay unmerged from here on, so that the rows sent again are seen beside the first ones.
sql "SYSTEM STOP MERGES"
# The outbox's note of the last id taken goes too: a lost answer never moved it.
for outbox in analytics attribution; do
  cp "$work/day1-$outbox.jsonl" "$work/game/outbox/$outbox.jsonl"
  rm -f "$work/game/outbox/$outbox.jsonl.sent"
done
"$barbershop" "${game[@]}" "${delivering[@]}" --seed 6 --script tests/clickhouse/deliver.scn >"$work/again.txt" ||
  fail "delivering the first day again: $(tail -n 3 "$work/again.txt")"

for outbox in analytics attribution; do
  # Every record the game stored is there once, and nothing else.
  cat "$work"/day1.txt "$work"/day2.txt "$work"/deliver.txt "$work"/again.txt |
    sed -n "s/^report $outbox //p" >"$work/stored"
  sql "SELECT id FROM game.$outbox FINAL ORDER BY id" | LC_ALL=C sort >"$work/loaded"
  LC_ALL=C sort -o "$work/stored" "$work/stored"
  diff -q "$work/stored" "$work/loaded" >/dev/null ||
    fail "$outbox: the ids in ClickHouse differ from those the game stored: $(diff "$work/stored" "$work/loaded" | head -n 5)"
  rows=$(sql "SELECT count() FROM game.$outbox")
  [[ $rows -ge $(($(wc -l <"$work/stored") + $(wc -l <"$work/day1-$outbox.jsonl"))) ]] ||
    fail "$outbox: the records sent again did not all reach the table ($rows rows)"

  # The envelope of every row.
  bad=$(sql "SELECT count() FROM game.$outbox FINAL WHERE schema != 1
             OR NOT match(install_id, '^[0-9a-f]{32}\$') OR NOT match(session_id, '^[0-9a-f]{32}\$')
             OR app_version = '' OR platform != 'headless'")
  [[ $bad == 0 ]] || fail "$outbox: $bad rows with an envelope field missing or malformed"
  shape=$(sql "SELECT uniqExact(install_id), uniqExact(app_version), uniqExact(session_id) >= 2 FROM game.$outbox")
  [[ $shape == $'1\t1\t1' ]] || fail "$outbox: one install, one version and a session per day expected ($shape)"
  echo "$outbox: $(wc -l <"$work/stored") records loaded once each ($rows rows before FINAL)"
done

# The two tables agree on the money, per network and day, and on the impressions of each run.
revenue_analytics=$(sql "SELECT toDate(time) AS day, parameters.ad_source AS network, round(sum(parameters.value), 9)
                         FROM game.analytics FINAL WHERE event = 'ad_impression'
                         GROUP BY day, network ORDER BY day, network")
revenue_attribution=$(sql "SELECT toDate(time) AS day, ad_network AS network, round(sum(ecpm) / 1000, 9)
                           FROM game.attribution FINAL WHERE type = 'ad_impression'
                           GROUP BY day, network ORDER BY day, network")
[[ "$revenue_analytics" == "$revenue_attribution" ]] ||
  fail "revenue per network and day differs: analytics
$revenue_analytics
attribution
$revenue_attribution"
days=$(sql "SELECT uniqExact(toDate(time)) FROM game.analytics FINAL")
networks=$(sql "SELECT uniqExact(parameters.ad_source) FROM game.analytics FINAL WHERE event = 'ad_impression'")
[[ $days == 2 && $networks -ge 2 ]] || fail "two days and several networks expected; found $days days, $networks networks"
sessions_analytics=$(sql "SELECT session_id, count() FROM game.analytics FINAL WHERE event = 'ad_impression'
                          GROUP BY session_id ORDER BY session_id")
sessions_attribution=$(sql "SELECT session_id, count() FROM game.attribution FINAL WHERE type = 'ad_impression'
                            GROUP BY session_id ORDER BY session_id")
[[ "$sessions_analytics" == "$sessions_attribution" ]] || fail "impressions per session differ between the tables"
echo "revenue per network and day, the same in both tables:"
echo "$revenue_analytics"
echo "PASS"
