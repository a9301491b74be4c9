# QEL Video Tools: the two set-up commands are `make demo` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PREFIX     ?= /usr/local
WERROR     ?= OFF
JOBS       ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)

CONFIGURE = cmake -S . -G Ninja -Wno-dev --log-level=WARNING -DQEL_WERROR=$(WERROR)

.PHONY: all build deps demo test test-release test-asan install bench clean

all: build

deps:
	@./scripts/install-deps.sh

build:
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@cmake --build $(BUILD) -j $(JOBS)

demo: deps build
	@./scripts/demo.sh $(BUILD)

test: deps test-release test-asan

test-release: build
	@cd $(BUILD) && ctest -j $(CTEST_JOBS) --output-on-failure --no-tests=error

test-asan:
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g" -DQEL_SANITIZE=ON -DQEL_BUILD_BENCH=OFF
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest -j $(CTEST_JOBS) --output-on-failure --no-tests=error

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
