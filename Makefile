# Thin wrapper over the CMake presets. `make run` runs the demo project headless and writes its
# last frame to build/demo.png (`make run-packs` runs it from its packs), `make play` opens it in
# a window, `make test` runs every test.
PROJECT ?= examples/demo
RUN_ARGS ?= --fixed-dt 0.016666 --frames 600 --input $(PROJECT)/input.jsonl --timeout 60

# `make run-packs`: the demo's packs on a content tree served through file:// URLs (app version
# 1.0, user group 0, the default platform), installed by `velhost update` into build/demo-data.
DEMO_CONTENT ?= $(abspath build/demo-content)
DEMO_DATA ?= build/demo-data
VELHOST := build/default/apps/velhost/velhost
SCREENSHOT ?= build/demo.png

.PHONY: deps build velhost run play run-packs test test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

# Only the command line and the native library it loads, not every test and benchmark.
velhost: deps
	cmake --preset default
	cmake --build --preset default --target velhost

run: velhost
	$(VELHOST) run $(PROJECT) $(RUN_ARGS) --screenshot $(SCREENSHOT)
	@echo "screenshot: $(abspath $(SCREENSHOT))"

# A window on the display in $$DISPLAY (see the README for a machine without one).
play: velhost
	$(VELHOST) run $(PROJECT) --window

run-packs: velhost
	$(VELHOST) pack build $(PROJECT) $(DEMO_CONTENT)/version1.0/0/Android
	echo '{"maintenance": {"status": "false"}}' > $(DEMO_CONTENT)/version1.0/0/Android/update.json
	$(VELHOST) update $(PROJECT) --data-dir $(DEMO_DATA) --set m_baseDownloadResourceURL=file://$(DEMO_CONTENT)/
	$(VELHOST) run $(PROJECT) --resources internet --data-dir $(DEMO_DATA) $(RUN_ARGS)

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
