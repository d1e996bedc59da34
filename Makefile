# Quick start: `make run` builds the program alone and starts it, `make test`
# builds everything and runs every test. Both install missing Debian packages
# first (as root): `make run` only those the program needs to build and run,
# `make test` the test and benchmark tools too.
JOBS ?= $(shell nproc)

.PHONY: all setup setup-program build program run test bench asan tsan clean install uninstall deb

all: build

setup:
	scripts/setup.sh default

setup-program:
	scripts/setup.sh default program

build: setup
	cmake --build build -j $(JOBS)

# The program, its data, music, help and icons; no tests or benchmarks.
program: setup-program
	cmake --build build -j $(JOBS) --target verdanel_app_all

run: program
	./build/verdanel

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

bench: build
	bench/run.sh

# A minute of each scene as the program mixes it, and its spectrogram, in build/excerpts/.
excerpts: setup
	cmake --build build -j $(JOBS) --target verdanel_excerpt_files

asan:
	scripts/setup.sh asan
	cmake --build build-asan -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Qt, D-Bus, GLib, PulseAudio and the other system libraries are not built
# with the thread sanitizer: their own accesses and locking are left out
# (ignore_noninstrumented_modules), and Qt's QProcess starts children with
# vfork, which the sanitizer takes for a fork of the whole process.
TSAN_TEST_OPTIONS = halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 \
	die_after_fork=0 suppressions=$(CURDIR)/scripts/tsan.supp

tsan:
	scripts/setup.sh tsan
	cmake --build build-tsan -j $(JOBS)
	TSAN_OPTIONS="$(TSAN_TEST_OPTIONS)" ctest --test-dir build-tsan --output-on-failure -j $(JOBS)

# For the current user: PREFIX (default ~/.local/share/verdanel) takes the
# program folder, BINDIR (default ~/.local/bin) the launcher.
export PREFIX BINDIR DATADIR
install: program
	scripts/install.sh install

uninstall:
	scripts/install.sh uninstall

# The Debian package, installed for every user: build/verdanel_<version>_<arch>.deb
deb: program
	scripts/deb.sh build

clean:
	rm -rf build build-asan build-tsan
