# What people type. Everything else is CMake.
BUILD ?= build/release
JOBS  ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: run test test-asan fuzz build game deps bench install clean screenshots web serve-web test-web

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

# Each fuzz target for FUZZ_SECONDS (libFuzzer with the address and undefined-
# behaviour sanitizers, built by clang in build/fuzz). New inputs go to
# build/fuzz/corpus/<target>, inputs that break something to build/fuzz/crashers/;
# copy the ones worth keeping into fuzz/corpus or fuzz/crashers, which the test
# suite replays.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = level_reader stored_values store_open sound_record app_details sim_script

fuzz:
	@bash tools/install-deps.sh fuzz/deps.txt
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all
	@failed=; for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t build/fuzz/crashers; \
		seeds=fuzz/corpus/$$t; [ $$t = level_reader ] && seeds="$$seeds assets/LevelInfo"; \
		dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
		echo "== $$t, $(FUZZ_SECONDS) s"; \
		build/fuzz/fuzz_$$t build/fuzz/corpus/$$t $$seeds $$dict -max_total_time=$(FUZZ_SECONDS) \
			-artifact_prefix=build/fuzz/crashers/$$t- -print_final_stats=1 2>&1 | grep -a -E '^(stat::|#[0-9]+ +DONE|==[0-9]+==|fuzz:|SUMMARY)' \
			|| true; \
		ls build/fuzz/crashers/$$t-* >/dev/null 2>&1 && failed="$$failed $$t"; \
	done; [ -z "$$failed" ] || { echo "findings in:$$failed (see build/fuzz/crashers)"; exit 1; }

# A picture of every screen, popup, theme, feature card and feature's first level
# in build/screenshots/, and one contact sheet of them (build/screenshots/contact_sheet.png).
screenshots: deps
	@cmake --preset release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillrow contact_sheet
	@bash tools/screenshots.sh $(BUILD) build/screenshots

# The browser version, built with Debian's emscripten into build/web (the
# libraries it needs are built from Debian's source packages in build/web-deps).
web:
	@bash tools/install-deps.sh tools/web/deps.txt
	@bash tools/web/enable-sources.sh
	@JOBS=$(JOBS) bash tools/web/build.sh

# Serves build/web on this machine only, for a local browser.
WEB_PORT ?= 8080
serve-web: web
	@echo "Quillrow at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The browser version played in headless Chromium: home, level 1 won, kept after a reload.
test-web: web
	@bash tests/web/run.sh

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench_*; do "$$b"; done
	@bash bench/window.sh $(BUILD)/quillrow

clean:
	rm -rf build
