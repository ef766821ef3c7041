# Thin wrapper around CMake: `make test` builds and runs every test,
# `make run` builds and starts the program. `make test EXTENDED=software`
# builds with the software Extended (in build-software/).
EXTENDED ?=
BUILD_DIR ?= build$(if $(ARCH),-$(ARCH))$(if $(EXTENDED),-$(EXTENDED))
CMAKE_FLAGS ?=
ifneq ($(EXTENDED),)
override CMAKE_FLAGS += -DLANDSCAPE_EXTENDED=$(EXTENDED)
endif
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test run bench clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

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
