# What people type. Everything else is CMake.
BUILD ?= build/release
JOBS  ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: run test test-asan build game deps bench install clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: tests and benchmarks are built by `make test` and `make bench`.
game: deps
	@cmake --preset release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillrow

run: game
	$(BUILD)/quillrow

install: game
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of its own; the first report fails the run.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@cd build/asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do "$$b"; done

clean:
	rm -rf build
