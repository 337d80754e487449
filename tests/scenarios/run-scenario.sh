#!/usr/bin/env bash
# Runs one scenario script headless in a fresh data directory and checks how it ends.
# The script may say what it must end with, in comment lines:
#   # exit: N        the exit code (default 0)
#   # message: TEXT  a text the output must contain
#   # options: ...    more barbershop options, such as --dev for a run as inside the authoring tools
# usage: run-scenario.sh BINARY SCRIPT [more barbershop options]
set -u
binary=$1
script=$2
shift 2
want_exit=$(sed -n 's/^# exit: *\([0-9]*\).*/\1/p' "$script" | head -n 1)
want_exit=${want_exit:-0}
want_message=$(sed -n 's/^# message: *//p' "$script" | head -n 1)
read -r -a options <<<"$(sed -n 's/^# options: *//p' "$script" | head -n 1)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
output=$("$binary" --headless --quiet --data-dir "$data" --script "$script" "${options[@]}" "$@" 2>&1)
code=$?
printf '%s\n' "$output"
if [[ $code -ne $want_exit ]]; then
  echo "exit code $code, wanted $want_exit"
  exit 1
fi
if [[ -n "$want_message" && "$output" != *"$want_message"* ]]; then
  echo "the output does not say: $want_message"
  exit 1
fi
exit 0
