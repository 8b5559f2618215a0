# Thin wrapper over the CMake presets. `make run` installs the sample game from its packs and
# plays a scripted round headless, writing screenshots to build/match-shots and its sound to
# build/match-round.wav; `make play` opens the game in a window. `make run-demo` runs the demo
# project and writes its last frame to build/demo.png (`make run-packs` runs it from its packs),
# `make editor` opens the stage map editor on examples/editor in a window, `make test` runs every
# test.
GAME ?= examples/match
GAME_CONTENT ?= $(abspath build/match-content)
GAME_DATA ?= build/match-data
GAME_SHOTS ?= build/match-shots
GAME_RUN_ARGS ?= --fixed-dt 0.016666 --frames 3300 --input $(GAME)/input.jsonl --timeout 120

PROJECT ?= examples/demo
RUN_ARGS ?= --fixed-dt 0.016666 --frames 600 --input $(PROJECT)/input.jsonl --timeout 60

# `make run-packs`: the demo's packs on a content tree served through file:// URLs (app version
# 1.0, user group 0, the default platform), installed by `velhost update` into build/demo-data.
DEMO_CONTENT ?= $(abspath build/demo-content)
DEMO_DATA ?= build/demo-data
VELHOST := build/default/apps/velhost/velhost
SCREENSHOT ?= build/demo.png

# `make editor`: the stage map editor on examples/editor in a window; its packs on a content tree
# of their own, installed into build/editor-data.
EDITOR ?= examples/editor
EDITOR_CONTENT ?= $(abspath build/editor-content)
EDITOR_DATA ?= build/editor-data

.PHONY: deps build velhost run play run-demo play-demo run-packs editor test test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

# Only the command line and the native library it loads, not every test and benchmark.
velhost: deps
	cmake --preset default
	cmake --build --preset default --target velhost

# The scripted round starts from fresh preferences each time, so it plays the same boards.
run: velhost
	rm -rf build/match-run-data $(GAME_SHOTS)
	sh $(GAME)/install.sh $(VELHOST) $(GAME_CONTENT) build/match-run-data
	$(VELHOST) run $(GAME) --resources internet --data-dir build/match-run-data $(GAME_RUN_ARGS) \
	  --screenshot-every 300 $(GAME_SHOTS) --audio-out build/match-round.wav
	@echo "screenshots: $(abspath $(GAME_SHOTS)) (title frame 300, board 600, pause 1500, result 3300)"
	@echo "sound: $(abspath build/match-round.wav)"

# A window on the display in $$DISPLAY (see the README for a machine without one); the best score
# stays in $(GAME_DATA) from one play to the next.
play: velhost
	sh $(GAME)/install.sh $(VELHOST) $(GAME_CONTENT) $(GAME_DATA)
	$(VELHOST) run $(GAME) --resources internet --data-dir $(GAME_DATA) --window

run-demo: velhost
	$(VELHOST) run $(PROJECT) $(RUN_ARGS) --screenshot $(SCREENSHOT)
	@echo "screenshot: $(abspath $(SCREENSHOT))"

play-demo: velhost
	$(VELHOST) run $(PROJECT) --window

run-packs: velhost
	$(VELHOST) pack build $(PROJECT) $(DEMO_CONTENT)/version1.0/0/Android
	echo '{"maintenance": {"status": "false"}}' > $(DEMO_CONTENT)/version1.0/0/Android/update.json
	$(VELHOST) update $(PROJECT) --data-dir $(DEMO_DATA) --set m_baseDownloadResourceURL=file://$(DEMO_CONTENT)/
	$(VELHOST) run $(PROJECT) --resources internet --data-dir $(DEMO_DATA) $(RUN_ARGS)

editor: velhost
	sh $(EDITOR)/install.sh $(VELHOST) $(EDITOR_CONTENT) $(EDITOR_DATA)
	$(VELHOST) run $(EDITOR) --scene MapEditor --window --data-dir $(EDITOR_DATA) \
	  --set m_baseDownloadResourceURL=file://$(EDITOR_CONTENT)/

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
