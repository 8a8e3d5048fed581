# The commands of the README: `make run`, `make check` and `make test`.
BUILD ?= build
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
FUZZ := $(BUILD)/fuzz
PORTABLE := $(BUILD)/portable
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings stop the build of the test suite, never that of `make run`.
WERROR ?= OFF
check test: WERROR = ON

.PHONY: run check test bench fuzz fuzz-build install package deps bench-deps release sanitize portable clean

deps:
	@scripts/install-deps.sh

bench-deps:
	@scripts/install-deps.sh bench

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVARNOLT_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS) >/dev/null

run: release
	@$(RELEASE)/varnolt-analyzer -f examples/outline.xml

# The same program and tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report of theirs fails the test it is in.
sanitize: deps
	@cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOLT_SANITIZE=ON -DVARNOLT_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS) >/dev/null

# The reader and its tests alone, with the same two sanitizers and the
# scans of text a word at a time, as machines without SSE2 run them: on
# x86-64 this tree alone builds that half of each block operation.
portable: deps
	@cmake -S . -B $(PORTABLE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOLT_SANITIZE=ON -DVARNOLT_PORTABLE_SCANS=ON -DVARNOLT_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PORTABLE) -j $(JOBS) --target xml_tests xml_out_of_memory_tests >/dev/null

# The fuzz targets, built by clang with the fuzzer's instrumentation and the
# same two sanitizers.
fuzz-build: deps
	@cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOLT_FUZZ=ON -DVARNOLT_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) >/dev/null

# Every target for FUZZ_SECONDS seconds: make fuzz FUZZ_SECONDS=600
fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

# The everyday tier: the release build and its unit and end-to-end tests.
check: release
	@ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

# The whole suite, and what CI runs: the same tests once more in the
# sanitizer tree, the reader's in the portable one, then every fuzz target
# for 30 seconds. Aborting on a report tells a sanitizer's failure apart from
# the program's own exit codes, also in the runs of the built program that
# tests make.
test: check sanitize portable fuzz-build
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:abort_on_error=1 \
	  ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:abort_on_error=1 \
	  ctest --test-dir $(PORTABLE) -j $(JOBS) -L xml --output-on-failure
	@fuzz/run.sh $(FUZZ) 30

# The reader and the peaks, the whole program beside xmllint, beside the
# peer and beside the floor of its job, on generated outlines.
bench: release bench-deps
	@bench/all.sh $(RELEASE)

PREFIX ?= /usr/local
install: release
	@cmake --install $(RELEASE) --prefix $(PREFIX)

package: release
	@cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf $(BUILD)
