#!/usr/bin/env bash
# The delivery thread on a disk that refuses: reports wait in the outboxes from a run without a
# collector, then the game plays with a collector while the disk is full to the last block, and again
# with the data folder read-only. The delivered batches cannot be removed from the outboxes, so the
# delivery thread logs while the main thread does: neither run may crash (nor, in the ThreadSanitizer
# build, race), and every record that waited reaches the collector.
# It needs a private mount namespace (root, or user namespaces) for the small file system; where neither
# is allowed it says so and is skipped (exit 77).
# usage: disk-refuses-delivery.sh BARBERSHOP DEVSERVER
set -u
binary=$1
devserver=$2
if [[ -z "${DISK_REFUSES_INSIDE:-}" ]]; then
  for how in "unshare --mount --propagation private" "unshare --user --map-root-user --mount"; do
    if $how true 2>/dev/null; then
      DISK_REFUSES_INSIDE=1 exec $how "$0" "$@"
    fi
  done
  echo "no private mount namespace on this machine: skipped"
  exit 77
fi

disk=$(mktemp -d)
work=$(mktemp -d)  # off the small disk: the collector and the output
server_pid=
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  umount "$disk" 2>/dev/null
  rmdir "$disk"
  rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=6m tmpfs "$disk"; then
  echo "cannot mount a small file system: skipped"
  exit 77
fi
fail() {
  echo "FAILED: $*"
  exit 1
}
ids() { sed -n 's/^{"id":"\([^"]*\)".*/\1/p' "$@" | sort -u; }
no_services=(--setting remote_config_url=http://127.0.0.1:1/config --setting internet_check_url=http://127.0.0.1:1/check)

"$devserver" --port 0 --collect "$work/collected" >"$work/server.out" &
server_pid=$!
url=
for _ in $(seq 1 500); do
  url=$(sed -n 's/^listening on //p' "$work/server.out")
  [[ -n "$url" ]] && break
  sleep 0.01
done
[[ -n "$url" ]] || fail "the development server did not start"

# Reports wait: the collector is away.
"$binary" --headless --quiet --autoplay 2 --seed 5 --data-dir "$disk/data" "${no_services[@]}" \
  --setting collector_url=http://127.0.0.1:1/collect >"$work/out.txt" 2>"$work/err.txt" || fail "the first run failed"
ids "$disk"/data/outbox/*.jsonl >"$work/waiting"
[[ -s "$work/waiting" ]] || fail "no report waits in the outboxes"

play() {
  "$binary" --headless --quiet --dev --autoplay 3 --seed 6 --data-dir "$disk/data" "${no_services[@]}" \
    --setting "collector_url=$url/collect" >"$work/out.txt" 2>"$work/err.txt"
  local code=$?
  tail -n 1 "$work/out.txt"
  grep -m 1 -A 20 "ThreadSanitizer" "$work/err.txt"
  [[ $code -eq 0 ]] || fail "the run $1 ended with $code"
  grep -q "served 3 customers" "$work/out.txt" || fail "the run $1 did not serve its customers"
}

cat /dev/zero >"$disk/filler" 2>/dev/null
play "on a full disk"
rm -f "$disk/filler"
mount -o remount,ro "$disk" || fail "cannot make the data folder read-only"
play "on a read-only disk"

missing=$(comm -23 "$work/waiting" <(ids "$work"/collected/*.jsonl))
[[ -z "$missing" ]] || fail "records that waited never reached the collector: $missing"
echo "PASS: $(wc -l <"$work/waiting") waiting records delivered from a full and a read-only disk"
