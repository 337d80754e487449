#!/usr/bin/env bash
# The sources are as `make format` leaves them: names each file clang-format would change, so that
# a change that skipped formatting shows in its own test run rather than in the next one's diff.
# usage: check-format.sh CLANG_FORMAT SOURCE_DIR
set -u
clang_format=$1
cd "$2" || exit 2
files=$(find src tests bench fuzz -path tests/web/node_modules -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)
unformatted=()
for f in $files; do
  "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
  printf 'not formatted (run make format): %s\n' "${unformatted[@]}"
  exit 1
fi
echo "$(wc -w <<<"$files") files formatted"
