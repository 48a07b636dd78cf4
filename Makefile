# Two entry points: `make play` builds the game and starts it, `make test` builds everything
# and runs every test. Each first installs the Debian packages it needs that are missing.
# `make check` is the developer's quick loop: the unit and replay tests only, in a build of
# their own ($(CHECK_BUILD)), needing nothing but the game's packages and GoogleTest.
# `make web` builds the game as a web page into build-web/ and serves it on
# http://127.0.0.1:8080/; `make web-build` only builds it.

BUILD ?= build
JOBS ?= $(shell nproc)
# ON in CI (.ci/run): any compiler warning fails the build.
WERROR ?= OFF

# What the game needs to build and run.
PLAY_PACKAGES = build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
# What the tests need besides: GoogleTest; an X server without a screen, a way to drive it
# and to take screenshots, for the test of the real window; clang for the file-loader fuzzer;
# strace to kill a save at each of its steps; the desktop entry's validator; the browser
# for the web page's test; python3 to watch the screen for the title page at start-up.
TEST_PACKAGES = libgtest-dev xvfb xauth xdotool imagemagick clang libclang-rt-dev strace desktop-file-utils chromium python3
# What the web page needs besides: Debian's Emscripten (no ports: nothing is downloaded
# while building) and the header-only PNG decoder.
WEB_PACKAGES = emscripten libstb-dev

# The quick loop's build: the desktop game with the unit and replay tests, nothing else.
# CHECK_ARGS goes to ctest: `make check CHECK_ARGS='-LE equivalence'` leaves out the
# equivalence tests, `CHECK_ARGS='-R Snapshot'` runs only the tests so named.
CHECK_BUILD ?= build-check
CHECK_ARGS ?=
CHECK_PACKAGES = libgtest-dev

WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's Emscripten runs its JavaScript helpers (acorn and friends, Debian packages) with
# the first node on the path; a newer node than Debian's finds them only through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test check build deps-play deps-test deps-check deps-web deps-npm web web-build web-page web-test-driver guide-pictures

# Installs only the packages that are not installed yet. Installed packages are left at
# their version (--no-upgrade), unless a package being installed needs a newer one; apt
# lists every package it installs or upgrades before it does so.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing the missing packages:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q --no-upgrade $$missing; \
	fi
endef

deps-play:
	$(call install_missing,$(PLAY_PACKAGES))

deps-test:
	$(call install_missing,$(PLAY_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES))

deps-check:
	$(call install_missing,$(PLAY_PACKAGES) $(CHECK_PACKAGES))

deps-npm:
	$(call install_missing,npm)

deps-web:
	$(call install_missing,$(PLAY_PACKAGES) $(WEB_PACKAGES))

# The browser test's driver (playwright-core, which downloads no browser: it drives Debian's
# chromium), at the version of its lockfile. npm comes with Debian's nodejs or with a newer
# node installed by hand; only when there is none is Debian's npm installed.
web-test-driver: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps-npm
	cd tests/web && npm ci --no-audit --no-fund

# Only the game, the tool that lays out the program folder, and their libraries. The
# folder is checked on every start: missing or damaged files are laid out again.
play: deps-play
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPF_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target play_folder
	cd $(BUILD)/game && ./pixelfront

build: deps-test
	$(CONFIGURE) -DPF_TESTS=ON -DPF_ALL_TESTS=ON -DPF_WERROR=$(WERROR) -DPF_WEB_PAGE=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD) -j $(JOBS)

test: build web-page web-test-driver
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Only the test binaries and the shipped files they read are built (not the game's window,
# the web page or the fuzzer), and only the tests labelled unit or replay run.
check: deps-check
	cmake -S . -B $(CHECK_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPF_TESTS=ON -DPF_ALL_TESTS=OFF -DPF_WERROR=$(WERROR) >/dev/null
	cmake --build $(CHECK_BUILD) -j $(JOBS) --target unit_tests replay_tests
	cd $(CHECK_BUILD) && ctest -L 'unit|replay' --output-on-failure -j $(JOBS) $(CHECK_ARGS)

# The pictures of the player's guide (docs/playing.md), made again from the replay scripts
# in docs/playing/, played in a copy of the program folder.
guide-pictures: deps-play
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPF_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target shipped_files pixelfront-tool
	docs/playing/make_pictures.sh $(BUILD)

# The page is built with Emscripten in $(BUILD)/web; the program folder in it is laid out by
# the desktop build's pixelfront-tool. build-web/ holds only what a web server serves.
web-page:
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPF_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target pixelfront-tool
	$(WEB_ENV) emcmake cmake -S . -B $(BUILD)/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DPF_WERROR=$(WERROR) \
	  -DPF_WEB_OUT=$(abspath $(WEB_BUILD)) -DPF_ASSET_TOOL=$(abspath $(BUILD))/pixelfront-tool
	$(WEB_ENV) cmake --build $(BUILD)/web -j $(JOBS)

web-build: deps-web
	$(MAKE) web-page

web: web-build
	@echo "Serving $(WEB_BUILD)/ on http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)
