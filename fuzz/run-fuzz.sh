#!/usr/bin/env bash
# Runs one fuzz target on its seed corpus and on what earlier runs found (in FOUND_DIR, which --fresh
# empties first, so that a test run always starts from the same seeds), with its dictionary when it has
# one, then the given libFuzzer options.
# usage: run-fuzz.sh [--fresh] TARGET SOURCE_DIR FOUND_DIR [libFuzzer options...]
set -eu
fresh=0
if [[ "$1" == "--fresh" ]]; then
  fresh=1
  shift
fi
target=$1
source_dir=$2
found=$3
shift 3
name=$(basename "$target")
[[ $fresh -eq 1 ]] && rm -rf "$found"
mkdir -p "$found"
dict=()
[[ -f "$source_dir/$name.dict" ]] && dict=("-dict=$source_dir/$name.dict")
exec "$target" "${dict[@]}" -timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 "$@" \
  "$found" "$source_dir/corpus/$name"
