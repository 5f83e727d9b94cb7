# Tarvelo: `make run` opens the program, `make test` runs every test. Both install what is missing.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
RELEASE_DIR ?= build-release
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten runs its tools with node, which finds Debian's own node packages only here.
export NODE_PATH := /usr/share/nodejs
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# The builds here treat warnings as errors, so that the tests fail on a new one; WERROR=OFF lets a
# build with another compiler go on past its new warnings.
WERROR ?= ON

.PHONY: all deps configure build test test-windows windows-build windows web web-serve test-web fuzz bench release \
        install package package-check run screenshot test-sanitize clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DTARVELO_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

# At a terminal ctest's report is one line, rewritten as the tests pass, and the failures in full.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --progress
	$(MAKE) --no-print-directory test-windows
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory package-check

# The engine and tarvelo-convert cross-compiled for Windows (MinGW-w64), their tests run under wine,
# and the Windows program's files compared with the Linux program's.
# (--toolchain, as -DCMAKE_TOOLCHAIN_FILE would be called unused by every configure after the first.)
windows-build:
	@scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 libgtest-dev libcli11-dev
	cmake -S . -B $(WINDOWS_DIR) -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTARVELO_WERROR=$(WERROR) -DTARVELO_LINUX_CONVERT=$(abspath $(BUILD_DIR))/cli/tarvelo-convert
	cmake --build $(WINDOWS_DIR)

test-windows: windows-build
	cd $(WINDOWS_DIR) && ctest --output-on-failure

# tarvelo-convert.exe with the README and the licence, zipped for Windows users.
windows: windows-build
	@scripts/install-deps.sh zip
	scripts/windows-zip.sh $(WINDOWS_DIR)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON -DTARVELO_WERROR=$(WERROR)
	cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --progress

# Feeds arbitrary bytes to the conversion for FUZZ_SECONDS, from the seeds in fuzz/corpus; findings
# land in $(FUZZ_DIR) as crash-*, timeout-* or oom-* files.
fuzz:
	@scripts/install-deps.sh clang libclang-rt-14-dev
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON
	cmake --build $(FUZZ_DIR)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/fuzz/conversion_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -max_len=65536 -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus fuzz/corpus

release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF -DTARVELO_WERROR=$(WERROR)
	cmake --build $(RELEASE_DIR)

# Installs both programs, their manual pages, the desktop entry, the icon and the README under PREFIX.
install: release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# Builds a Debian package in $(RELEASE_DIR).
package: release
	@scripts/install-deps.sh dpkg-dev
	cd $(RELEASE_DIR) && rm -f tarvelo_*.deb && cpack -G DEB

# The package checked by lintian, Debian's own checker: any error or warning fails it.
package-check: package
	@scripts/install-deps.sh lintian
	lintian --fail-on error,warning $(RELEASE_DIR)/tarvelo_*.deb

# The web page: the engine as WebAssembly and the page's files, one folder of static files in
# $(WEB_DIR)/site that any static host can serve.
web:
	@scripts/install-deps.sh emscripten nodejs libcli11-dev
	emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_WEB=ON -DTARVELO_WERROR=$(WERROR)
	cmake --build $(WEB_DIR)

# Serves the site on this computer alone: http://127.0.0.1:$(WEB_PORT)/
web-serve: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/site

# The module under node and the page in Debian's Chromium, each against tarvelo-convert.
test-web: build web
	@scripts/install-deps.sh chromium
	cd tests/web && npm ci --no-audit --no-fund
	TARVELO_SITE=$(WEB_DIR)/site TARVELO_CONVERT=$(abspath $(BUILD_DIR))/cli/tarvelo-convert TARVELO_DATA=tests/data \
	  node --test tests/web/module.test.mjs tests/web/page.test.mjs

# Speed and memory figures of the conversion on synthetic logs of 10k, 100k and 1M QSOs; then the
# 1M-QSO log in the web page's module under node and in the page in Chromium.
bench: release web
	@scripts/install-deps.sh time valgrind chromium
	bench/run.sh $(RELEASE_DIR)
	cd tests/web && npm ci --no-audit --no-fund
	node bench/web.mjs $(RELEASE_DIR) $(WEB_DIR)/site

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display to open the window on: run 'make run' on a desktop, or under xvfb-run."; exit 1; fi
	$(BUILD_DIR)/ui/tarvelo

# Refreshes the README's pictures: the web page, both windows, and the main window on a 1366x768
# screen at the scale factors 1, 1.5 and 2 (Xvfb, with openbox, a small window manager, to frame
# it), where the window and its frame must lie wholly on the screen.
screenshot: build web
	@scripts/install-deps.sh xvfb xauth x11-utils openbox chromium
	cd tests/web && npm ci --no-audit --no-fund
	TARVELO_SITE=$(WEB_DIR)/site TARVELO_CONVERT=$(abspath $(BUILD_DIR))/cli/tarvelo-convert TARVELO_DATA=tests/data \
	  TARVELO_SCREENSHOT=$(abspath docs/web-page.png) node --test tests/web/page.test.mjs
	$(BUILD_DIR)/tests/ui/ui_screenshot docs tests/data/contest.log
	for scale in 1:100 1.5:150 2:200; do \
	  QT_SCALE_FACTOR=$${scale%:*} xvfb-run -a -s "-screen 0 1366x768x24" scripts/with-window-manager.sh \
	    $(BUILD_DIR)/tests/ui/ui_screenshot --screen docs/screen-1366x768-at-$${scale#*:}.png || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(RELEASE_DIR) $(WINDOWS_DIR) $(WEB_DIR) tests/web/node_modules
