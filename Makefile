# The two set-up commands (README.md):
#   make play   builds the game and starts it in build/play, beside the title picture the
#               build draws (the high-score list is kept there too)
#   make test   builds and runs every test, the sanitizer build's included
# Each first installs the Debian packages it needs that are missing (as root, or through sudo).
# The longer runs behind the test command's short ones:
#   make fuzz [FUZZ_SECONDS=600] [FUZZ_WORKERS=N]   each fuzz target under fuzz/ in turn, that long, N processes
#   make soak [SOAK_SECONDS=3600] [SOAK_WORKERS=N]  random headless games in the sanitizer build

JOBS ?= $(shell nproc)

PLAY_PACKAGES := cmake g++ make libpng-dev nlohmann-json3-dev libsdl2-dev
TEST_PACKAGES := $(PLAY_PACKAGES) libgtest-dev libbenchmark-dev xvfb xdotool libx11-dev libxtst-dev \
  clang libclang-rt-14-dev util-linux clang-format

PLAY_BUILD := build/play
TEST_BUILD := build/test
SANITIZE_BUILD := build/sanitize
FUZZ_BUILD := build/fuzz

FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= $(JOBS)
SOAK_SECONDS ?= 3600
SOAK_WORKERS ?= $(JOBS)
# What the test command gives each fuzz target and the soak, so that CI keeps them working.
TEST_FUZZ_SECONDS := 30
TEST_SOAK_SECONDS := 120

.PHONY: play test fuzz soak fuzz-build sanitize-build play-packages test-packages clean

play: play-packages
	cmake -S . -B $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DTANGLEROO_TESTS=OFF -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(PLAY_BUILD) -j$(JOBS) --target tangleroo
	cd $(PLAY_BUILD) && ./tangleroo

test: test-packages
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TEST_BUILD) -j$(JOBS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure --no-tests=error -j$(JOBS)
	$(MAKE) --no-print-directory sanitize-build
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j$(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(TEST_FUZZ_SECONDS) $(JOBS) 1
	$(SANITIZE_BUILD)/tangleroo_soak $(SANITIZE_BUILD)/tangleroo $(SANITIZE_BUILD)/tangl102.pic $(TEST_SOAK_SECONDS) $(JOBS)

fuzz: test-packages fuzz-build
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) 1 $(FUZZ_WORKERS)

soak: test-packages sanitize-build
	$(SANITIZE_BUILD)/tangleroo_soak $(SANITIZE_BUILD)/tangleroo $(SANITIZE_BUILD)/tangl102.pic $(SOAK_SECONDS) $(SOAK_WORKERS)

sanitize-build:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTANGLEROO_SANITIZE=ON -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)

# The fuzz targets with Debian's clang and libFuzzer, instrumented and sanitized.
fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANGLEROO_FUZZ=ON \
	  -DTANGLEROO_TESTS=OFF -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

# Installs, without asking, whichever of the packages are not installed yet.
define install-missing
	@missing=""; \
	for package in $(1); do \
	  dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi; \
	  $$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

play-packages:
	$(call install-missing,$(PLAY_PACKAGES))

test-packages:
	$(call install-missing,$(TEST_PACKAGES))

clean:
	rm -rf build
