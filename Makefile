# Thin wrapper over the CMake presets. `make run` runs the demo project, `make test` runs every test.
PROJECT ?= examples/demo
RUN_ARGS ?= --fixed-dt 0.016666 --frames 600 --input $(PROJECT)/input.jsonl --timeout 60

.PHONY: deps build run test test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	build/default/apps/velhost/velhost run $(PROJECT) $(RUN_ARGS)

test: build
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: build
	build/default/bench/velhost_bench

clean:
	rm -rf build
