#!/bin/sh
# The browser test of `make test`: makes the browser build (only the page's
# target, with Debian's Emscripten) and plays it by touch in headless Chromium
# (tests/web/phone.js). Skips (exit 77) with the reason when a tool is missing;
# scripts/install-deps installs them all.
#   tests/web/run-browser-test.sh SOURCE_DIR DEVSERVER [SCREENSHOT_DIR]
set -eu
source_dir=$1
devserver=$2
shots=${3:-}
if ! command -v emcc >/dev/null 2>&1; then
  echo "SKIPPED: no Emscripten (emcc) for the browser build: scripts/install-deps installs Debian's emscripten"
  exit 77
fi
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: no Node.js to drive the browser: scripts/install-deps installs it with emscripten"
  exit 77
fi
# The page's icons are painted by a tool of the native build, beside the development server.
icons=$(dirname "$devserver")/barbershop-page-icons
if [ ! -x "$icons" ]; then
  echo "FAILED: no $icons: cmake --build --preset default --target barbershop-page-icons builds it"
  exit 1
fi
cd "$source_dir"
cmake --preset web -DBARBER_PAGE_ICONS="$icons" >/dev/null
cmake --build --preset web --target barbershop http_check -j"$(nproc)"
exec node tests/web/phone.js build/web/dist "$devserver" $shots
