# The two set-up commands (README.md):
#   make play   builds the game and starts it in build/play, beside the title picture the
#               build draws (the high-score list is kept there too)
#   make web    builds the page into build/web (emscripten) and says how to open it
#   make test   builds and runs every test, the sanitizer build's included
# Each first installs the Debian packages it needs that are missing (as root, or through sudo).
# The developer's inner loop, beside them:
#   make check   builds what changed in build/test and runs the unit and golden tests and the
#                source tree's checks (under a minute and a half on two cores once built)
# The project's own builds (test, check, the sanitizer and fuzz builds) make every warning an
# error; play, install and deb (what players and packagers build) do not.
# The longer runs behind the test command's short ones:
#   make fuzz [FUZZ_SECONDS=600] [FUZZ_WORKERS=N]   each fuzz target under fuzz/ in turn, that long, N processes
#   make soak [SOAK_SECONDS=3600] [SOAK_WORKERS=N]  random headless games in the sanitizer build
# Also: make install [PREFIX=/usr/local] [DESTDIR=...], and make deb (build/deb/*.deb).
#   make serve [SERVE_PORT=8080]   the score server on 127.0.0.1 with its table in build/play/scores.db

JOBS ?= $(shell nproc)

# The score server (tangleroo-scores) is built with the program: its HTTP library, SQLite,
# PostgreSQL's client and OpenSSL's hashes.
SERVER_PACKAGES := pkg-config libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev util-linux
PLAY_PACKAGES := cmake g++ make libpng-dev nlohmann-json3-dev libsdl2-dev libx11-dev libcurl4-openssl-dev \
  libpulse-dev $(SERVER_PACKAGES)
WEB_PACKAGES := $(PLAY_PACKAGES) emscripten nodejs
# The package's checks: its .deb (dpkg-dev computes its dependencies, lintian judges it), the
# desktop entry, the AppStream metadata and the manual page.
PACKAGE_PACKAGES := dpkg-dev lintian desktop-file-utils appstream mandoc
# Building the package needs only the program's build and dpkg-dev (dpkg-shlibdeps).
DEB_PACKAGES := $(PLAY_PACKAGES) dpkg-dev
# Some builds of nodejs bring their own npm, which Debian's npm package would clash with. The
# window's sound tests and benchmarks start a PulseAudio server of their own.
TEST_PACKAGES := $(WEB_PACKAGES) $(PACKAGE_PACKAGES) libgtest-dev libbenchmark-dev xvfb xdotool libxtst-dev \
  clang-format clang libclang-rt-14-dev util-linux chromium $(if $(shell command -v npm),,npm) \
  postgresql wrk sqlite3 pulseaudio
PREFIX ?= /usr/local

PLAY_BUILD := build/play
TEST_BUILD := build/test
SANITIZE_BUILD := build/sanitize
FUZZ_BUILD := build/fuzz
INSTALL_BUILD := build/install
DEB_BUILD := build/deb
# What players and packagers build: no tests, and no warning that stops the build.
RELEASE_OPTIONS := -DCMAKE_BUILD_TYPE=Release -DTANGLEROO_TESTS=OFF -DTANGLEROO_BENCHMARKS=OFF -DTANGLEROO_WERROR=OFF
WERROR := -DTANGLEROO_WERROR=ON
# The page's build is the player's in make web and the project's own in make test.
WEB_WERROR ?= OFF

FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= $(JOBS)
SOAK_SECONDS ?= 3600
SOAK_WORKERS ?= $(JOBS)
# What the test command gives each fuzz target and the soak, so that CI keeps them working.
TEST_FUZZ_SECONDS := 30
TEST_SOAK_SECONDS := 120

# The page: emscripten's build tree, the page's files, and the browser driver for its tests.
WEB_BUILD := build/web-build
WEB_SITE := build/web
WEB_TEST_MODULES := build/web-tests
# Debian's emscripten runs on a node that does not look in Debian's own module directory.
EMSCRIPTEN_ENV := env NODE_PATH=/usr/share/nodejs

.PHONY: serve play web web-site web-test-modules test check test-configure install deb deb-packages fuzz soak fuzz-build sanitize-build play-packages \
  web-packages test-packages clean

play: play-packages
	cmake -S . -B $(PLAY_BUILD) $(RELEASE_OPTIONS)
	cmake --build $(PLAY_BUILD) -j$(JOBS) --target tangleroo
	cd $(PLAY_BUILD) && ./tangleroo

# The whole loop on one machine: the server checks runs with the program beside it, keeps the
# table in build/play, and lets the page that make web builds (served as that target says) call it.
SERVE_PORT ?= 8080
serve: play-packages
	cmake -S . -B $(PLAY_BUILD) $(RELEASE_OPTIONS)
	cmake --build $(PLAY_BUILD) -j$(JOBS) --target tangleroo tangleroo-scores
	@echo "The table: http://127.0.0.1:$(SERVE_PORT)/  (the game submits to it with scores-server = http://127.0.0.1:$(SERVE_PORT))"
	$(PLAY_BUILD)/tangleroo-scores --listen 127.0.0.1:$(SERVE_PORT) --database sqlite:$(PLAY_BUILD)/scores.db \
	  --picture $(PLAY_BUILD)/tangl102.pic --origin http://127.0.0.1:8000

web: web-packages
	cmake -S . -B $(PLAY_BUILD) $(RELEASE_OPTIONS)
	cmake --build $(PLAY_BUILD) -j$(JOBS) --target title_picture icons
	$(MAKE) --no-print-directory web-site WEB_PICTURE=$(PLAY_BUILD)/tangl102.pic
	@echo "The page is in $(WEB_SITE): open $(CURDIR)/$(WEB_SITE)/index.html in a browser, or serve it with"
	@echo "  python3 -m http.server --bind 127.0.0.1 --directory $(WEB_SITE)   and open http://127.0.0.1:8000/"

# The page around a title picture that a native build drew (WEB_PICTURE), with the icons it
# drew beside it (its icons/ directory) for the favicon, built for size:
# the download is what a player waits for, and the game needs little of the processor.
web-site:
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel -DTANGLEROO_WERROR=$(WEB_WERROR) \
	  -DTANGLEROO_TITLE_PICTURE_FILE=$(abspath $(WEB_PICTURE)) -DTANGLEROO_WEB_SITE=$(abspath $(WEB_SITE))
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# playwright-core from the npm registry, at the version the lock file pins, for the page's
# tests; it drives the system's Chromium and downloads no browser.
web-test-modules:
	@mkdir -p $(WEB_TEST_MODULES)
	@for file in package.json package-lock.json; do \
	  cmp -s tests/host/web/$$file $(WEB_TEST_MODULES)/$$file || cp tests/host/web/$$file $(WEB_TEST_MODULES)/$$file; \
	done
	@cd $(WEB_TEST_MODULES) && if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error; \
	fi

# make test and make check share one build, so that either leaves the other warm.
test-configure:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) \
	  -DTANGLEROO_WEB_SITE=$(abspath $(WEB_SITE)) -DTANGLEROO_WEB_TEST_MODULES=$(abspath $(WEB_TEST_MODULES))/node_modules

test: test-packages web-test-modules test-configure
	cmake --build $(TEST_BUILD) -j$(JOBS)
	$(MAKE) --no-print-directory web-site WEB_PICTURE=$(TEST_BUILD)/tangl102.pic WEB_WERROR=ON
	ctest --test-dir $(TEST_BUILD) --output-on-failure --no-tests=error -j$(JOBS)
	$(MAKE) --no-print-directory sanitize-build
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --no-tests=error -j$(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(TEST_FUZZ_SECONDS) $(JOBS) 1
	$(SANITIZE_BUILD)/tangleroo_soak $(SANITIZE_BUILD)/tangleroo $(SANITIZE_BUILD)/tangl102.pic $(TEST_SOAK_SECONDS) $(JOBS)
	$(MAKE) --no-print-directory deb
	lintian --fail-on error $(DEB_BUILD)/tangleroo_*.deb

# Only what the unit and golden tests run is built: the unit tests' binary, the program and
# the title picture; the window's tests, the benchmarks and the replayers wait for make test.
check: test-packages test-configure
	cmake --build $(TEST_BUILD) -j$(JOBS) --target tangleroo_tests
	ctest --test-dir $(TEST_BUILD) --output-on-failure --no-tests=error -j$(JOBS) -L '^(unit|golden|source-tree)$$'

fuzz: test-packages fuzz-build
	fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) 1 $(FUZZ_WORKERS)

soak: test-packages sanitize-build
	$(SANITIZE_BUILD)/tangleroo_soak $(SANITIZE_BUILD)/tangleroo $(SANITIZE_BUILD)/tangl102.pic $(SOAK_SECONDS) $(SOAK_WORKERS)

install: play-packages
	cmake -S . -B $(INSTALL_BUILD) $(RELEASE_OPTIONS) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(INSTALL_BUILD) -j$(JOBS)
	cmake --install $(INSTALL_BUILD)

# The Debian package, its dependencies computed from the binary by dpkg-shlibdeps.
deb: deb-packages
	cmake -S . -B $(DEB_BUILD) $(RELEASE_OPTIONS) -DTANGLEROO_DEBIAN_LAYOUT=ON
	cmake --build $(DEB_BUILD) -j$(JOBS)
	cd $(DEB_BUILD) && cpack

sanitize-build:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug $(WERROR) -DTANGLEROO_SANITIZE=ON -DTANGLEROO_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)

# The fuzz targets with Debian's clang and libFuzzer, instrumented and sanitized.
fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) -DTANGLEROO_FUZZ=ON \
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

web-packages:
	$(call install-missing,$(WEB_PACKAGES))

test-packages:
	$(call install-missing,$(TEST_PACKAGES))

deb-packages:
	$(call install-missing,$(DEB_PACKAGES))

clean:
	rm -rf build
