# The two set-up commands are `make play` and `make test`; the rest are conveniences.
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: deps play test build release debug asan asan-test bench balance clean fuzz-build fuzz fuzz-ci soak tsan kill-test arm64 arm64-test

deps:
	@bash scripts/install-deps.sh

release: deps
	@NIGHTFIELD_WERROR=$(WERROR) cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build: release

play: release
	./build/release/nightfield

test: release
	cd build/release && ctest --output-on-failure -j $(CTEST_JOBS) --timeout 600

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The JVM tests (label jvm) stay out: the JVM takes SIGSEGV for its own use, which ASan's handler claims.
asan-test: asan
	cd build/asan && ctest --output-on-failure -j $(CTEST_JOBS) -LE 'window|e2e|jvm' --timeout 900

# The arm64 build (build/arm64): Debian's cross compiler and multiarch arm64 libraries, run under
# qemu-user. arm64-test runs every test but the window ones under emulation, then 60 s headless stages
# (seeds 1-3) whose summary lines must match the x86-64 build's, timings aside. Slow (an hour and more
# on 4 cores); not part of `make test` or CI.
ARM64_TIMEOUT ?= 3600
arm64:
	@bash scripts/install-deps.sh --arm64
	@NIGHTFIELD_WERROR=$(WERROR) cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)

arm64-test: arm64 release
	cd build/arm64 && ctest --output-on-failure -j $(CTEST_JOBS) -LE 'window' --timeout $(ARM64_TIMEOUT)
	bash scripts/arm64-stage.sh build/release/nightfield build/arm64/nightfield-run

# Fuzz targets (clang, libFuzzer + ASan + UBSan; build/fuzz). `make fuzz` runs each for FUZZ_SECONDS
# (default 600) at most FUZZ_JOBS at a time; `make fuzz-ci` runs each for a few seconds on its corpus.
# Clang's warnings are not errors here: the gcc builds are the warning gate.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 2
fuzz-build: deps
	@NIGHTFIELD_WERROR=OFF cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build release
	JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

fuzz-ci: fuzz-build release
	JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz.sh 5

# The whole game with --autoplay for SOAK_SECONDS of game time under ASan/UBSan (the asan build),
# failing on any sanitizer report or error line.
SOAK_SECONDS ?= 1800
soak: asan
	python3 scripts/soak.py build/asan $(SOAK_SECONDS)

# ThreadSanitizer build of the host bridge and save writer tests (build/tsan).
tsan: deps
	@bash scripts/tsan.sh $(JOBS)

# The kill-mid-save test with more kills than `make test` runs (KILLS, default 500).
KILLS ?= 500
kill-test: release
	cd build/release && NIGHTFIELD_KILLS=$(KILLS) ./tests/nightfield_tests --gtest_filter='KillMidSave.*'

bench: release
	@python3 scripts/run-benchmarks.py build/release

# The balance simulator over the default set, then its charts (BALANCE_FLAGS and BALANCE_OUT override).
BALANCE_FLAGS ?= --stages 1-4 --seeds 50 --policies idle,kite,random
BALANCE_OUT ?= build/balance
PYTHON ?= $(if $(wildcard /usr/bin/python3),/usr/bin/python3,python3)
balance: release
	@mkdir -p $(BALANCE_OUT)
	@./build/release/nightfield balance $(BALANCE_FLAGS) --jobs $(JOBS) --out $(BALANCE_OUT) > $(BALANCE_OUT)/table.txt; \
	  status=$$?; cat $(BALANCE_OUT)/table.txt; [ $$status -eq 0 ] || exit $$status
	@$(PYTHON) scripts/balance_plots.py $(BALANCE_OUT)

clean:
	rm -rf build
