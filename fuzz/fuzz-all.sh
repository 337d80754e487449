#!/usr/bin/env bash
# Runs every fuzz target at once for SECONDS each (make fuzz), going on from what earlier runs found,
# then says per target how many inputs it tried and whether it found a crash, a leak or a hang (the
# input is then left as crash-*, leak-* or timeout-* in BUILD_DIR). Exit 1 when any did.
# usage: fuzz-all.sh BUILD_DIR SECONDS
set -u
build=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
cd "$build"
targets=(SceneLoaderFuzz PreferenceFormatFuzz ScenarioScriptFuzz SettingsFuzz RemoteConfigFuzz OutboxFuzz)
pids=()
for t in "${targets[@]}"; do
  "$source_dir/run-fuzz.sh" "./$t" "$source_dir" "found/$t" -max_total_time="$seconds" -artifact_prefix="./$t-" \
    >"$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}"
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$t.log")
  if [[ $code -eq 0 ]]; then
    echo "$t: ${runs:-?} inputs, nothing found"
  else
    failed=1
    echo "$t: FAILED (exit $code) after ${runs:-?} inputs; see $build/$t.log"
    grep -m 3 "ERROR\|DEADLY\|Test unit written" "$t.log"
  fi
done
exit $failed
