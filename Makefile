# QEL Video Tools: the two set-up commands are `make demo` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
PREFIX     ?= /usr/local
WERROR     ?= OFF
JOBS       ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)
# Line tables are enough for stack traces and profiles, and build much faster
# than full debug information (DEBUG_INFO=-g for a debugger's view of locals).
DEBUG_INFO ?= -g1

CONFIGURE = cmake -S . -G Ninja -Wno-dev --log-level=WARNING -DQEL_WERROR=$(WERROR)

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all build deps demo test test-release test-asan test-tsan install bench fuzz clean

all: build

deps:
	@./scripts/install-deps.sh

build:
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG"
	@cmake --build $(BUILD) -j $(JOBS)

demo: deps build
	@./scripts/demo.sh $(BUILD)

test: deps test-release test-asan

test-release: build
	@cd $(BUILD) && ctest -j $(CTEST_JOBS) --output-on-failure --no-tests=error

# The sanitizer tree checks everything but the Qt windows (their models are
# in it; the windows are tested in the release tree).
test-asan:
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 $(DEBUG_INFO)" "-DCMAKE_C_FLAGS_DEBUG=-O1 $(DEBUG_INFO)" -DQEL_SANITIZE=ON -DQEL_BUILD_BENCH=OFF -DQEL_BUILD_GUI=OFF
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest -j $(CTEST_JOBS) --output-on-failure --no-tests=error

# The concurrency tests and the encoder's thread tests (worker pool, work
# in bands, files alike for every thread count) under ThreadSanitizer: only
# their programs and the libraries they need are built.
test-tsan:
	@$(CONFIGURE) -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_BUILD_GUI=OFF -DQEL_BUILD_BENCH=OFF \
	  "-DCMAKE_C_FLAGS=-fsanitize=thread" "-DCMAKE_CXX_FLAGS=-fsanitize=thread"
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target reliability_concurrency_test test_encoder_threads
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ./tests/reliability_concurrency_test
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_encoder_threads

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@./bench/run.sh $(BUILD)

# Runs each fuzz target under libFuzzer (clang, ASan, UBSan) for FUZZ_SECONDS.
fuzz: deps
	@CC=clang CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQEL_FUZZ=ON -DQEL_BUILD_BENCH=OFF \
	  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
	  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
