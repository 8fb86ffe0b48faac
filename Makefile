# What people type. Everything else is CMake.
BUILD ?= build/release
JOBS  ?= $(shell nproc)

.PHONY: run test build deps bench clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quillrow

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do "$$b"; done

clean:
	rm -rf build
