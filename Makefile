# The two commands of the README: `make run` and `make test`.
BUILD ?= build
RELEASE := $(BUILD)/release
SANITIZE := $(BUILD)/sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench install package deps release sanitize clean

deps:
	@scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS) >/dev/null

run: release
	@$(RELEASE)/varnolt-analyzer -f examples/outline.xml

# The same program and tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report of theirs fails the test it is in.
sanitize: deps
	@cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOLT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS) >/dev/null

test: release sanitize
	@ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

bench: release
	@bench/run.sh $(RELEASE)

PREFIX ?= /usr/local
install: release
	@cmake --install $(RELEASE) --prefix $(PREFIX)

package: release
	@cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf $(BUILD)
