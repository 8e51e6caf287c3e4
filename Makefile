# Front door over CMake: `make play` and `make test`. See README.md.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_DIR := build/release

.PHONY: play test build deps clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Start the game on its built-in content: a window where a display exists,
# otherwise a short headless run and a note on how to run headless by hand.
play: build
	@bash scripts/play.sh $(BUILD_DIR)/src/orvane $(ARGS)

# Build everything and run every test; rendering tests run under a virtual
# X server where no display is present.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR)

clean:
	rm -rf build
