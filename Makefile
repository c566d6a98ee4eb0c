# Starveil: `make run` and `make test` do all the set-up on a fresh Debian or Ubuntu machine.
BUILD   ?= build
ASAN    ?= build-asan
BENCHB  ?= build-bench
FUZZB   ?= build-fuzz
WEBB    ?= build-web
WEB_PORT ?= 8080
FUZZ_SECONDS ?= 300
SOAK_STAGES ?= 200
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
SUDO    := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages: building and playing, testing (window under Xvfb, sound checks), benchmarks.
DEPS       = cmake g++ make pkg-config libgtest-dev nlohmann-json3-dev libstb-dev \
             libsdl2-dev libgles-dev libegl-dev libopenal-dev
TEST_DEPS  = xvfb xauth mesa-utils libgl1-mesa-dri imagemagick x11-apps xdotool sox
BENCH_DEPS = libbenchmark-dev libbox2d-dev
# clang's libFuzzer and sanitizer runtimes, and the symbolizer for readable reports.
FUZZ_DEPS  = clang libclang-rt-dev llvm
# The browser build (Emscripten, with acorn for its optimiser) and its tests
# (the system's Chromium; playwright-core comes from npm into tests/web).
WEB_DEPS      = cmake make python3 emscripten node-acorn nlohmann-json3-dev libstb-dev
WEB_TEST_DEPS = chromium chromium-driver

.PHONY: all run test bench fuzz replays soak deps test-deps bench-deps fuzz-deps build build-game build-asan build-fuzz clean \
        web serve test-web web-deps web-test-deps web-size

all: build

# Installs only what is missing (apt-get, with sudo when not root).
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(DEPS))

test-deps: deps
	$(call install_missing,$(TEST_DEPS))

bench-deps: deps
	$(call install_missing,$(BENCH_DEPS) $(TEST_DEPS))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_DEPS))

web-deps:
	$(call install_missing,$(WEB_DEPS))

# npm may come with Node.js itself (NodeSource) or as Debian's package.
web-test-deps: web-deps tests/web/node_modules/.package-lock.json
	$(call install_missing,$(WEB_TEST_DEPS))

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@command -v npm >/dev/null 2>&1 || $(MAKE) --no-print-directory npm-deps
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

.PHONY: npm-deps
npm-deps:
	$(call install_missing,nodejs npm)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DSTARVEIL_SANITIZE=ON -DSTARVEIL_DESKTOP=OFF
	cmake --build $(ASAN) -j $(JOBS)

# The platform library and the fuzz targets (tests/fuzz/NAME_fuzz.cpp), with
# clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
build-fuzz: fuzz-deps
	cmake -S . -B $(FUZZB) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARVEIL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZB) -j $(JOBS)

# Only the game itself, not the tests.
build-game: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target starveil

run: build-game
	./$(BUILD)/starveil

# The browser game: build-web/site/ is the whole site, for any static host.
web: web-deps
	emcmake cmake -S . -B $(WEBB) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEBB) -j $(JOBS)

serve: web
	@echo "Starveil in a browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEBB)/site

# The browser game in headless Chromium (held against the headless game's runs).
test-web: web web-test-deps build-game
	node tests/web/browser_test.mjs $(WEBB)/site --headless $(BUILD)/starveil

# What a first visit downloads, raw and gzip-compressed.
web-size: web web-test-deps
	node tests/web/first_visit.mjs $(WEBB)/site

# Every test in the release build, then the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# few seconds over its committed corpus, then the browser game in headless Chromium.
# The release build's tests run on a virtual display, so the window and GL
# tests draw for real.
test: test-deps build build-asan build-fuzz web web-test-deps
	xvfb-run -a -s "-screen 0 1280x1280x24" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -LE "desktop|smoke"
	bash tests/fuzz/run.sh $(FUZZB) 5
	node tests/web/browser_test.mjs $(WEBB)/site --headless $(BUILD)/starveil

# Each fuzz target for FUZZ_SECONDS (default 300); findings land in $(FUZZB)/fuzz-findings/.
fuzz: build-fuzz
	bash tests/fuzz/run.sh $(FUZZB) $(FUZZ_SECONDS)

# The automatic player through SOAK_STAGES stages (default 200) headless, in the
# sanitizer build (no report allowed) and the release build (its memory as the
# last stage begins within 10 % of stage 10's) side by side. Not part of
# `make test`: it takes the better part of an hour.
soak: build build-asan
	bash tests/soak/soak.sh $(BUILD)/starveil $(ASAN)/starveil . $(SOAK_STAGES)

# Records the committed replays (tests/replays/) again, after the game's rules
# changed on purpose; what changed in each shows in the diff.
replays: build-game
	bash tests/replays/record.sh $(BUILD)/starveil .

bench: bench-deps web web-test-deps
	cmake -S . -B $(BENCHB) -DCMAKE_BUILD_TYPE=Release -DSTARVEIL_BENCH=ON -DSTARVEIL_TESTS=OFF
	cmake --build $(BENCHB) -j $(JOBS) --target starveil_bench starveil
	xvfb-run -a -s "-screen 0 1280x1280x24" ./$(BENCHB)/starveil_bench
	python3 tests/bench/desktop_bench.py ./$(BENCHB)/starveil --resources resources
	python3 tests/bench/desktop_bench.py ./$(BENCHB)/starveil startup --cores 0,1 --resources resources
	python3 tests/bench/desktop_bench.py ./$(BENCHB)/starveil startup --warm-cache --resources resources
	python3 tests/bench/desktop_bench.py ./$(BENCHB)/starveil startup --warm-cache --cores 0,1 --resources resources
	python3 tests/bench/desktop_bench.py ./$(BENCHB)/starveil memory startup --renderer gl --resources resources
	bash tests/bench/play_cpu.sh ./$(BENCHB)/starveil 1 60 --seed 1 --autoplay
	bash tests/bench/play_cpu.sh ./$(BENCHB)/starveil 1 60 --seed 1 --autoplay --renderer gl
	node tests/bench/browser_bench.mjs $(WEBB)/site

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCHB) $(FUZZB) $(WEBB)
