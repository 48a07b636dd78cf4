# Two entry points: `make play` builds the game and starts it, `make test` builds everything
# and runs every test. Each first installs the Debian packages it needs that are missing.

BUILD ?= build
JOBS ?= $(shell nproc)
# ON in CI (.ci/run): any compiler warning fails the build.
WERROR ?= OFF

# What the game needs to build and run.
PLAY_PACKAGES = build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
# What the tests need besides: GoogleTest; an X server without a screen, a way to drive it
# and to take screenshots, for the test of the real window; clang for the file-loader fuzzer;
# strace to kill a save at each of its steps; the desktop entry's validator.
TEST_PACKAGES = libgtest-dev xvfb xauth xdotool imagemagick clang libclang-rt-dev strace desktop-file-utils

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test build deps-play deps-test guide-pictures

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
	$(call install_missing,$(PLAY_PACKAGES) $(TEST_PACKAGES))

# Only the game, the tool that lays out the program folder, and their libraries. The
# folder is checked on every start: missing or damaged files are laid out again.
play: deps-play
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPF_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target play_folder
	cd $(BUILD)/game && ./pixelfront

build: deps-test
	$(CONFIGURE) -DPF_TESTS=ON -DPF_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The pictures of the player's guide (docs/playing.md), made again from the replay scripts
# in docs/playing/, played in a copy of the program folder.
guide-pictures: deps-play
	@[ -f $(BUILD)/build.ninja ] || $(CONFIGURE) -DPF_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target shipped_files pixelfront-tool
	docs/playing/make_pictures.sh $(BUILD)
