# Twin Panel Gauges: the two commands of the README, and a few more.
#   make        install what is missing, build both builds, render the panel and previews
#   make test   everything make does, then every test: native, and under Wine
#   make bench  the benchmarks
#   make fuzz   the fuzzers, each for a set time

BUILD  ?= build
NATIVE := $(BUILD)/native
WIN32  := $(BUILD)/win32
JOBS   ?= $(shell nproc)

.PHONY: all deps native win32 previews test test-native test-wine bench fuzz format clean

all: previews

deps:
	@tools/setup/install-deps

$(NATIVE)/CMakeCache.txt: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(WIN32)/CMakeCache.txt: | deps
	cmake -S . -B $(WIN32) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	  -DGAUGE_ART_DIR=$(abspath $(NATIVE))/art/out

native: deps $(NATIVE)/CMakeCache.txt
	@cmake --build $(NATIVE) -j$(JOBS)

# The Windows modules carry the art the native build draws.
win32: native $(WIN32)/CMakeCache.txt
	@cmake --build $(WIN32) -j$(JOBS)

# The native build draws the panels and previews once both builds are done.
previews: native win32
	@cmake --build $(NATIVE) --target previews

test: all test-native test-wine

test-native:
	ctest --test-dir $(NATIVE) -j$(JOBS) --output-on-failure

test-wine:
	ctest --test-dir $(WIN32) --output-on-failure

format:
	find frame platform host sound gauges art tools tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) dist
