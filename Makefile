# Thin wrapper around CMake: `make test` builds and runs every test,
# `make run` builds and starts the program.
#
# Other builds, each in a folder of its own (combine them freely):
#   ARCH=aarch64|i686|mingw64  cross-built with cmake/toolchains/$(ARCH).cmake,
#                              the tests run under qemu-user or wine
#   ARCH=wasm                  WebAssembly with emscripten, the tests under node
#   EXTENDED=hardware|software the Extended backend
#   COMPILER=clang             clang++ with libc++
# e.g. `make test ARCH=aarch64` builds into build-aarch64/.
ARCH ?=
EXTENDED ?=
COMPILER ?=
empty :=
space := $(empty) $(empty)
BUILD_DIR ?= $(subst $(space),-,$(strip build $(ARCH) $(EXTENDED) $(COMPILER)))
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

configure_flags := $(CMAKE_FLAGS)
ifneq ($(ARCH),)
configure_flags += -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$(ARCH).cmake
endif
ifneq ($(EXTENDED),)
configure_flags += -DLANDSCAPE_EXTENDED=$(EXTENDED)
endif
ifneq ($(COMPILER),)
configure_flags += -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$(COMPILER).cmake
endif

.PHONY: all build test run bench clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(configure_flags)

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	./$(BUILD_DIR)/landscape

bench: build
	./$(BUILD_DIR)/landscape-bench

clean:
	rm -rf $(BUILD_DIR)

# Installing and packaging (cmake/Install.cmake): `make programs` builds the
# programs the platform has (CMake's target `programs`: on Windows only the
# batch tool); `make install PREFIX=DIR` puts them in DIR/bin and the manual
# pages in DIR/share/man/man1 (on Windows all in DIR); `make package` makes
# the platform's package in $(BUILD_DIR): a Debian package, or a zip for
# Windows.
PREFIX ?= /usr/local
.PHONY: programs install package

programs: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target programs

# PREFIX reaches the shell as it was given (spaces, quotes and dollars
# included) through the environment, never through the command's text.
install: export LANDSCAPE_PREFIX := $(value PREFIX)
install: programs
	@[ -n "$$LANDSCAPE_PREFIX" ] || { echo "make install: PREFIX is empty; give the folder to install into"; exit 1; }
	case "$$LANDSCAPE_PREFIX" in /*) prefix=$$LANDSCAPE_PREFIX ;; *) prefix=$$PWD/$$LANDSCAPE_PREFIX ;; esac; \
	  cmake --install $(BUILD_DIR) --prefix "$$prefix"

package: programs
	cd $(BUILD_DIR) && cpack

# README's pictures: the landscape as landscape-render draws it, and the
# program in a terminal (xterm showing the picture as sixel, under Xvfb).
README_SEED ?= 1
README_LEVELS ?= 7
.PHONY: readme-picture readme-screenshot

readme-picture: programs
	./$(BUILD_DIR)/landscape-render --seed $(README_SEED) --levels $(README_LEVELS) --png docs/landscape.png --scale 2

readme-screenshot: programs
	tools/readme_screenshot.sh ./$(BUILD_DIR)/landscape $(README_SEED) $(README_LEVELS) docs/terminal.png

# The web page (web/): `make web` builds it with emscripten (in build-wasm/)
# and puts its static files in build-web/; `make serve-web` serves that
# folder on http://127.0.0.1:$(WEB_PORT)/ only. Any static web server serves
# it as well. `make web-test` runs the browser test in chromium, firefox-esr
# and WebKitGTK (or the engines in WEB_ENGINES) against the native batch
# tool in build/, screenshots in build-wasm/browser-screenshots/.
WEB_SITE ?= build-web
WEB_PORT ?= 8000
WEB_ENGINES ?=
.PHONY: web web-site serve-web web-icons web-test

web:
	$(MAKE) --no-print-directory ARCH=wasm web-site

# Replaced whole: a failed build leaves the previous page as it was.
web-site: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target landscape-page
	rm -rf $(WEB_SITE).new
	cp -R $(BUILD_DIR)/site $(WEB_SITE).new
	rm -rf $(WEB_SITE)
	mv $(WEB_SITE).new $(WEB_SITE)

serve-web: web
	cd $(WEB_SITE) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

web-test: web
	$(MAKE) --no-print-directory ARCH= EXTENDED= COMPILER= BUILD_DIR=build programs
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	tests/web/run_engines.sh $(WEB_SITE) build/landscape-render build-wasm/browser-screenshots $(WEB_ENGINES)

# The page's icons: the picture of seed 1 at 7 levels, its middle square
# (needs imagemagick).
web-icons: programs
	./$(BUILD_DIR)/landscape-render --seed 1 --levels 7 --png $(BUILD_DIR)/icon-source.png --scale 2
	convert $(BUILD_DIR)/icon-source.png -crop 480x480+80+0 +repage -filter point -resize 512x512 -strip PNG8:web/page/icon-512.png
	convert $(BUILD_DIR)/icon-source.png -crop 480x480+80+0 +repage -filter box -resize 192x192 -strip web/page/icon-192.png
