# Kelmo: the two commands for a fresh machine are `make run` and `make test`.
NPROC := $(shell nproc 2>/dev/null || echo 4)
RUN_ARGS ?=
# `make run` lets the autoplay bot play a session over a fresh data folder and narrate it; an
# input script to play as well can be named with RUN_INPUT=FILE (see assets/input/README.md).
RUN_INPUT ?=

.PHONY: run test bench fuzz deps clean format
FUZZ_SECONDS ?= 30

deps:
	@bash scripts/install-deps

# The build's own output goes to a log, shown whole only when the build fails; any compiler
# warning is still printed.
RUN_BUILD_LOG := build/release/build.log

run: deps
	@cmake --preset release >/dev/null
	@echo "kelmo: building (Release, log in $(RUN_BUILD_LOG))"
	@cmake --build --preset release -j$(NPROC) --target kelmo >$(RUN_BUILD_LOG) 2>&1 || \
		{ cat $(RUN_BUILD_LOG); exit 1; }
	@grep -A3 "warning:" $(RUN_BUILD_LOG) || true
	@./build/release/app/kelmo --autoplay --seed 1 $(if $(RUN_INPUT),--input $(RUN_INPUT)) $(RUN_ARGS)

test: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j$(NPROC)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build/sanitize --output-on-failure -j$(NPROC)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j$(NPROC) --target kelmo_bench
	./build/release/bench/kelmo_bench

# Each fuzzer starts from its seeds in fuzz/corpus/<name>/ (read only) and writes what it
# finds new to build/fuzz/corpus/<name>/, crashing inputs to build/fuzz/artifacts/.
fuzz: deps
	@bash scripts/install-deps --fuzz
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
		-DKELMO_FUZZ=ON -DKELMO_BUILD_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j$(NPROC)
	@mkdir -p build/fuzz/artifacts
	@for f in build/fuzz/fuzz/fuzz_*; do \
		[ -x "$$f" ] || continue; \
		name=$$(basename "$$f"); \
		mkdir -p "build/fuzz/corpus/$$name"; \
		echo "== $$name ($(FUZZ_SECONDS) s)"; \
		"$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=30 \
			-artifact_prefix=build/fuzz/artifacts/$$name- \
			"build/fuzz/corpus/$$name" "fuzz/corpus/$$name" || exit 1; \
	done

# Every source folder; the SourceFormat test checks that the tree stays formatted.
FORMAT_DIRS := platform foundation runtime ui content diagnostics game app tests bench fuzz
format: deps
	find $(wildcard $(FORMAT_DIRS)) \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf build
