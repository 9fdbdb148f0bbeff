# The two set-up commands (README.md):
#   make play   builds the game and starts it in build/play, beside the title picture the
#               build draws (the high-score list is kept there too)
#   make test   builds and runs every test, the sanitizer build's included
# Each first installs the Debian packages it needs that are missing (as root, or through sudo).

JOBS ?= $(shell nproc)

PLAY_PACKAGES := cmake g++ make libpng-dev nlohmann-json3-dev libsdl2-dev
TEST_PACKAGES := $(PLAY_PACKAGES) libgtest-dev libbenchmark-dev xvfb xdotool libx11-dev libxtst-dev clang-format

PLAY_BUILD := build/play
TEST_BUILD := build/test
SANITIZE_BUILD := build/sanitize

.PHONY: play test play-packages test-packages clean

play: play-packages
	cmake -S . -B $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DTANGLEROO_TESTS=OFF -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(PLAY_BUILD) -j$(JOBS) --target tangleroo
	cd $(PLAY_BUILD) && ./tangleroo

test: test-packages
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TEST_BUILD) -j$(JOBS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure --no-tests=error -j$(JOBS)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTANGLEROO_SANITIZE=ON -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j$(JOBS)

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
