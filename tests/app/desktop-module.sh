#!/usr/bin/env bash
# The executable without its desktop module beside it: a headless run plays as ever, while a windowed
# or drawn run stops with exit 2 and says which file it could not load and why: missing, not a
# library, or a library without the front end in it. The executable is copied into a folder of its own
# so that the real module is out of its reach.
# usage: desktop-module.sh BARBERSHOP [SETTING OPTIONS...]
set -u
binary=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$binary" "$folder/barbershop"
module="$folder/barbershop-desktop.so"
fail() {
  echo "FAILED: $*"
  exit 1
}

"$folder/barbershop" --headless --quiet --seed 1 --autoplay 1 --data-dir "$folder/headless" "$@" >"$folder/out.txt" 2>&1 \
  || fail "a headless run needs the module: $(cat "$folder/out.txt")"
grep -q "served 1 customers" "$folder/out.txt" || fail "the headless run served nobody: $(cat "$folder/out.txt")"

# what is put in place of the module | what the error says about it (zlib: any library but the front end)
cases=(
  "none|cannot open shared object file"
  "text|file too short"
  "zlib|it has no barbershop_desktop_front_end"
)
for case in "${cases[@]}"; do
  kind=${case%%|*}
  reason=${case#*|}
  rm -f "$module"
  case $kind in
    text) echo "not a library" >"$module" ;;
    zlib) cp "$(ldd "$binary" | awk '/libz\.so/ {print $3}')" "$module" ;;
  esac
  for run in "--headless --draw --autoplay 1|--draw: " "--frames 1 --screenshot $folder/shot.png|--screenshot: " \
             "--frames 1|"; do
    options=${run%%|*}
    prefix=${run#*|}
    # shellcheck disable=SC2086  # the options are words
    SDL_VIDEODRIVER=offscreen "$folder/barbershop" $options --data-dir "$folder/data" "$@" >"$folder/out.txt" 2>"$folder/err.txt"
    code=$?
    [[ $code -eq 2 ]] || fail "$kind, $options: exit $code, not 2"
    expected="${prefix}the desktop front end ($module) could not be loaded: $reason"
    grep -qF -e "$expected" "$folder/err.txt" || fail "$kind, $options: said '$(cat "$folder/err.txt")', not '$expected'"
  done
done
[[ -e "$folder/shot.png" ]] && fail "a screenshot was written without the front end"
echo "PASS"
