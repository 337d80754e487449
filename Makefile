# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: play test deps build bench screenshots format fuzz web serve-web web-screenshots

# Playing builds the game alone; the tests and benchmarks are built by `make test` and `make bench`.
play: build
	./build/default/barbershop

test: deps
	cmake --preset default
	cmake --build --preset default -j$(JOBS)
	ctest --preset default -j$(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)
	ctest --preset asan -j$(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j$(JOBS)
	ctest --preset tsan -j$(JOBS)
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)
	ctest --preset fuzz -j$(JOBS)

# Every fuzz target for FUZZ_SECONDS (default 600) at once, going on from what earlier runs found
# (build/fuzz/fuzz/found/NAME); a crash, a leak or a hang leaves its input in build/fuzz/fuzz.
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)
	./fuzz/fuzz-all.sh build/fuzz/fuzz $(FUZZ_SECONDS)

deps:
	./scripts/install-deps

build:
	./scripts/install-deps game
	cmake --preset default
	cmake --build --preset default --target barbershop -j$(JOBS)

# Every ad request fills, so that the ads are in the pictures.
screenshots: build
	rm -rf build/screenshot-data
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/default/barbershop --headless --draw --quiet \
	  --data-dir build/screenshot-data --setting 'ad_network={"fill_rate":1}' \
	  --setting remote_config_url=http://127.0.0.1:1/config --setting internet_check_url=http://127.0.0.1:1/check \
	  --setting collector_url=http://127.0.0.1:1/collect --script docs/screenshots.scn

bench: build
	cmake --build --preset default --target engine_bench -j$(JOBS)
	./build/default/bench/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	find src tests bench fuzz -path tests/web/node_modules -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | xargs clang-format -i

# The game in a browser: build/web/dist (the page, the game in WebAssembly and its data).
web:
	./scripts/install-deps web
	cmake --preset default
	cmake --build --preset default --target barbershop-page-icons -j$(JOBS)
	cmake --preset web -DBARBER_PAGE_ICONS=$(CURDIR)/build/default/barbershop-page-icons
	cmake --build --preset web -j$(JOBS)

# Serves the browser build and the development services on http://127.0.0.1:8765/ (WEB_HOST=0.0.0.0
# lets a phone on the same network in; see the README).
WEB_HOST ?= 127.0.0.1
serve-web: web
	cmake --preset default
	cmake --build --preset default --target barbershop-devserver -j$(JOBS)
	./build/default/barbershop-devserver --web build/web/dist --host $(WEB_HOST) --log-requests

# The browser test, keeping its portrait and landscape screenshots in docs/.
web-screenshots: deps web
	cmake --preset default
	cmake --build --preset default --target barbershop-devserver -j$(JOBS)
	./tests/web/run-browser-test.sh . build/default/barbershop-devserver docs
