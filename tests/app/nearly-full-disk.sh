#!/usr/bin/env bash
# A nearly full disk, for real: the game serves 40 customers (about 2 MB of log) on a small file system
# with 1.5 MiB free, with the debug log on as inside the authoring tools (--dev; on a player's device
# the ad controller switches it off). The log must leave the room to the save: every payment reaches
# the disk. Then the disk is filled to the last block: a quiet run must still say on standard error
# that it cannot save.
# It needs a private mount namespace (root, or user namespaces) for the small file system; where neither
# is allowed it says so and is skipped (exit 77).
# usage: nearly-full-disk.sh BARBERSHOP
set -u
binary=$1
if [[ -z "${NEARLY_FULL_DISK_INSIDE:-}" ]]; then
  for how in "unshare --mount --propagation private" "unshare --user --map-root-user --mount"; do
    if $how true 2>/dev/null; then
      NEARLY_FULL_DISK_INSIDE=1 exec $how "$0" "$@"
    fi
  done
  echo "no private mount namespace on this machine: skipped"
  exit 77
fi

disk=$(mktemp -d)
output=$(mktemp -d)  # off the small disk, so that writing the output takes none of its room
trap 'umount "$disk" 2>/dev/null; rmdir "$disk"; rm -rf "$output"' EXIT
if ! mount -t tmpfs -o size=4m tmpfs "$disk"; then
  echo "cannot mount a small file system: skipped"
  exit 77
fi
free_bytes() { df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' '; }
fail() {
  echo "FAILED: $*"
  exit 1
}

head -c $(($(free_bytes) - 1536 * 1024)) /dev/zero >"$disk/filler"
echo "free before the run: $(free_bytes) bytes"
"$binary" --headless --quiet --dev --autoplay 40 --seed 5 --data-dir "$disk/data" >"$output/out.txt" 2>"$output/err.txt"
code=$?
cat "$output/err.txt"
tail -n 1 "$output/out.txt"
[[ $code -eq 0 ]] || fail "the run ended with $code"
grep -q "coins 4000" "$output/out.txt" || fail "40 customers were not paid"
grep -q '"Coin": 4000' "$disk/data/prefs.json" || fail "the save on disk does not hold the 4000 coins paid"
grep -q "nearly full" "$output/err.txt" || fail "the log did not say that it stopped for the save"
grep -q "cannot save" "$output/err.txt" && fail "a save was refused"
echo "free after the run: $(free_bytes) bytes; the log holds $(wc -c <"$disk/data/log.txt") bytes"

# The last block taken: nothing can be saved, and a quiet run says so.
cat /dev/zero >"$disk/filler2" 2>/dev/null
"$binary" --headless --quiet --dev --autoplay 1 --seed 6 --data-dir "$disk/data" >"$output/out.txt" 2>"$output/err.txt"
cat "$output/err.txt"
grep -q "error: cannot save preferences" "$output/err.txt" || fail "a quiet run did not say that it cannot save"
echo "PASS"
