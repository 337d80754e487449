#!/usr/bin/env bash
# Runs a script twice with the same seed in two fresh data directories and
# requires the two logs to be the same, byte for byte.
# usage: same-log.sh BINARY SCRIPT [more barbershop options]
set -u
binary=$1
script=$2
shift 2
first=$(mktemp -d)
second=$(mktemp -d)
trap 'rm -rf "$first" "$second"' EXIT
for dir in "$first" "$second"; do
  "$binary" --headless --quiet --seed 7 --data-dir "$dir" --script "$script" "$@" >/dev/null 2>&1 || {
    echo "the script failed in $dir"
    exit 1
  }
done
if [[ ! -s "$first/log.txt" ]]; then
  echo "no log written"
  exit 1
fi
cmp "$first/log.txt" "$second/log.txt"
