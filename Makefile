# What people type. Everything else is CMake.
BUILD ?= build/release
JOBS  ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: run test build game deps bench install clean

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

bench: build
	@for b in $(BUILD)/bench_*; do "$$b"; done
	@bash bench/window.sh $(BUILD)/quillrow

clean:
	rm -rf build
