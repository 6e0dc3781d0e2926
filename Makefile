# The two set-up commands are `make play` and `make test`; the rest are conveniences.
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: deps play test build release debug asan asan-test bench balance clean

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

asan-test: asan
	cd build/asan && ctest --output-on-failure -j $(CTEST_JOBS) -LE 'window|e2e' --timeout 900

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
