# Thin wrapper over the CMake presets. `make run` runs the demo project (`make run-packs` from its
# packs), `make test` runs every test.
PROJECT ?= examples/demo
RUN_ARGS ?= --fixed-dt 0.016666 --frames 600 --input $(PROJECT)/input.jsonl --timeout 60

# The download folder of app version 1.0 on the default platform, under the demo's data folder.
DEMO_DATA ?= build/demo-data
DEMO_PACKS ?= $(DEMO_DATA)/abdoc/version1.0/Android

.PHONY: deps build run run-packs test test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	build/default/apps/velhost/velhost run $(PROJECT) $(RUN_ARGS)

run-packs: build
	build/default/apps/velhost/velhost pack build $(PROJECT) $(DEMO_PACKS)
	build/default/apps/velhost/velhost run $(PROJECT) --resources internet --data-dir $(DEMO_DATA) $(RUN_ARGS)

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
