# Tarvelo: `make run` opens the program, `make test` runs every test. Both install what is missing.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run screenshot clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display to open the window on: run 'make run' on a desktop, or under xvfb-run."; exit 1; fi
	$(BUILD_DIR)/ui/tarvelo

# Refreshes the README's pictures of both windows.
screenshot: build
	$(BUILD_DIR)/tests/ui/ui_screenshot docs tests/data/contest.log

clean:
	rm -rf $(BUILD_DIR)
