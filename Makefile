# The two commands of the README: `make run` and `make test`.
BUILD ?= build
RELEASE := $(BUILD)/release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench install package deps release clean

deps:
	@scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS) >/dev/null

run: release
	@$(RELEASE)/varnolt-analyzer -f examples/outline.xml

test: release
	@ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

bench: release
	@bench/run.sh $(RELEASE)

PREFIX ?= /usr/local
install: release
	@cmake --install $(RELEASE) --prefix $(PREFIX)

package: release
	@cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf $(BUILD)
