# Two entry points: `make play` builds the program folder and starts the game,
# `make test` builds everything and runs every test. Both install what they need first.

BUILD ?= build
JOBS ?= $(shell nproc)
APT_PACKAGES = build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev \
               libgtest-dev xvfb xauth xdotool imagemagick clang libclang-rt-dev

.PHONY: play test build deps configure

deps:
	@missing=""; for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/game && ./pixelfront

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
