# Twin Panel Gauges: the two commands of the README, and a few more.
#   make        install what is missing, build both builds, render the panel and previews
#   make test   everything make does, then every test: native, under Wine, and
#               under the sanitizers the reliability suites, the fuzz corpora,
#               the loader, the input files, the live server, the flight feed
#               and gaugeview's bad inputs;
#               every suite runs even when one fails, and a last line names
#               those that failed (make test-native, test-wine, test-sanitize
#               run one alone)
#   make bench  the benchmarks
#   make fuzz   every fuzzer at once on every core, for a set time (FUZZ_SECONDS,
#               FUZZ_CORES); what they find is kept, reduced, in fuzz/corpus/
#   make soak   the long soak: 10^4 cycles of every module under the sanitizers,
#               10^3 of the two sound modules under Wine
#   make digests  record the Windows modules' digests in their folders, after a
#               change meant to alter them
#   make install PREFIX=DIR  gaugeview with its modules and examples into DIR
#               (bin/, lib/gaugeview/, share/gaugeview/), to run from wherever DIR is moved
#   make test-flightgear  FlightGear (installed once) feeding the live panel:
#               the page's tachometer and RMI read against FlightGear's own
#               rpm and heading (not part of make test)

BUILD  ?= build
NATIVE := $(BUILD)/native
WIN32  := $(BUILD)/win32
SANITIZE := $(BUILD)/sanitize
FUZZ   := $(BUILD)/fuzz
JOBS   ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_CORES ?= $(shell nproc)
PREFIX ?= /usr/local
SOAK_CYCLES ?= 10000
WINE_SOAK_CYCLES ?= 1000

# Every finding of AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer stops the program. The sanitizers' checks make
# g++ warn of values "maybe used uninitialized" inside Beast and <regex>
# that no path leaves so; the native build keeps that warning.
SANITIZERS := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all \
  -fno-omit-frame-pointer -Wno-maybe-uninitialized
FUZZ_SANITIZERS := -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all \
  -fno-omit-frame-pointer

.PHONY: all deps native win32 previews test test-native test-wine test-sanitize sanitize \
  test-flightgear bench fuzz soak digests install format clean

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

# Every suite runs, whichever fails; the summary names those that failed.
TEST_SUITES := test-native test-wine test-sanitize

test: all
	@failed=""; \
	for suite in $(TEST_SUITES); do \
	  $(MAKE) --no-print-directory $$suite || failed="$$failed $$suite"; \
	done; \
	if [ -n "$$failed" ]; then \
	  echo "make test: failed:$$failed (of $(TEST_SUITES))"; exit 1; \
	fi; \
	echo "make test: every suite passed ($(TEST_SUITES))"

test-native:
	ctest --test-dir $(NATIVE) -j$(JOBS) --output-on-failure

test-wine:
	ctest --test-dir $(WIN32) --output-on-failure

# The sanitize build: the native build again with the sanitizers, of which
# only the reliability suites, the fuzz corpus replays and what they need
# (the modules, their art, the host) are built and run.
$(SANITIZE)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_C_FLAGS=$(SANITIZERS)" "-DCMAKE_CXX_FLAGS=$(SANITIZERS)"

sanitize: $(SANITIZE)/CMakeCache.txt
	@cmake --build $(SANITIZE) -j$(JOBS) --target sanitizer_tests

test-sanitize: sanitize
	ctest --test-dir $(SANITIZE) -L sanitize -j$(JOBS) --output-on-failure

# FlightGear (Debian's, about 1.8 GB, installed once) under Xvfb feeding
# `gaugeview serve`: tests/flightgear/feed_test.py with the live panel's
# checks, within FG_TIME_LIMIT seconds; what FlightGear and the page write
# goes into FG_RUN_DIR. Every process it starts is stopped by its id.
FG_RUN_DIR ?= $(NATIVE)/flightgear-run
FG_TIME_LIMIT ?= 900

test-flightgear:
	@tools/setup/install-flightgear
	@$(MAKE) --no-print-directory native
	timeout --signal=TERM --kill-after=30 $(FG_TIME_LIMIT) tests/flightgear/feed_test.py \
	  --run-dir $(FG_RUN_DIR) --gaugeview $(NATIVE)/tools/gaugeview/gaugeview

bench: native
	@cmake --build $(NATIVE) --target run_benchmarks

# libFuzzer needs clang; its build is the native build with the fuzzing sanitizers.
$(FUZZ)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DGAUGE_FUZZ=ON \
	  "-DCMAKE_C_FLAGS=$(FUZZ_SANITIZERS)" "-DCMAKE_CXX_FLAGS=$(FUZZ_SANITIZERS)"

fuzz: $(FUZZ)/CMakeCache.txt
	@cmake --build $(FUZZ) -j$(JOBS) --target fuzzers
	@fuzz/run-fuzzers $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_CORES)

install: all
	cmake --install $(NATIVE) --prefix $(PREFIX)

digests: win32
	@cmake --build $(WIN32) --target record_digests

soak: sanitize win32
	GAUGE_SOAK_CYCLES=$(SOAK_CYCLES) ctest --test-dir $(SANITIZE) -R '^soak_test$$' -V
	GAUGE_SOAK_CYCLES=$(WINE_SOAK_CYCLES) ctest --test-dir $(WIN32) -R '^soak_test$$' -V

format:
	find frame platform host sound gauges art tools tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) dist
