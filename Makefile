# Tarvelo: `make run` opens the program, `make test` runs every test. Both install what is missing.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run clean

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
	@echo "The window is not built yet; build/engine holds the conversion engine."

clean:
	rm -rf $(BUILD_DIR)
