# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)

.PHONY: play test deps build bench screenshots format

play: build
	./build/default/barbershop

test: deps
	cmake --preset default
	cmake --build --preset default -j$(JOBS)
	ctest --preset default -j$(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)
	ctest --preset asan -j$(JOBS)

deps:
	./scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j$(JOBS)

screenshots: build
	rm -rf build/screenshot-data
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/default/barbershop --headless --draw --quiet \
	  --data-dir build/screenshot-data --script docs/screenshots.scn

bench: build
	./build/default/bench/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i
