# Planwork: `make run` installs what building and running need, builds the
# program alone and starts it; `make test` installs the rest, builds the
# program, the tests and the benchmarks, and runs the whole test suite.
# `make package` builds the Debian package planwork_VERSION_ARCH.deb in
# $(PACKAGE_BUILD), from a build for the prefix /usr.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGE_BUILD ?= build-package

.PHONY: all run test deps test-deps configure configure-tests build build-tests bench package clean

all: build

deps:
	@./tools/install-deps.sh run

test-deps:
	@./tools/install-deps.sh test

# The program's build keeps whatever the folder was configured with; only
# the program and the files beside it are built.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target program

run: build
	./$(BUILD)/planwork

configure-tests: test-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPLANWORK_TESTS=ON $(CMAKE_FLAGS) >/dev/null

build-tests: configure-tests
	@cmake --build $(BUILD) -j $(JOBS)

test: build-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build-tests
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

package:
	@./tools/install-deps.sh package
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DPLANWORK_TESTS=OFF -DPLANWORK_FUZZ=OFF >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
