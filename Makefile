# The two entry points: `make run` starts TALMOR in this terminal, `make test` runs every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
HEADLESS_BUILD ?= build-headless-only
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test test-asan test-headless-only deps configure clean format tidy bench install \
	package screenshots dos

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash .ci/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: all
	./$(BUILD)/talmor

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTALMOR_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The configuration for machines without ncurses: no terminal front end, everything else.
test-headless-only: deps
	@test -f $(HEADLESS_BUILD)/CMakeCache.txt || cmake -S . -B $(HEADLESS_BUILD) -DTALMOR_TERMINAL=OFF
	cmake --build $(HEADLESS_BUILD) -j $(JOBS)
	cd $(HEADLESS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The real-mode DOS build (g++ -m16, needs g++-multilib): the toolkit, the run time and the DOS
# programs in build-dos/ (dos/Makefile).
dos: deps
	$(MAKE) -C dos

# Installs the libraries, headers, package files and the program below PREFIX (default
# /usr/local).
PREFIX ?= /usr/local
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# Debian packages of the program and of the toolkit for developers, in $(BUILD)/packages/.
package: all
	cd $(BUILD) && cpack -G DEB

# The pictures and recordings of docs/images (README), from the scripts listed there.
screenshots: all
	bash docs/images/make-images $(BUILD)/talmor

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# clang-tidy over everything the build compiles (src, app, tests, examples, bench); fails on any
# finding.
tidy: configure
	bash .ci/tidy $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(HEADLESS_BUILD) build-dos

# BASELINE=other/build measures that build's TALMOR in the same runs.
bench: all
	python3 bench/terminal_bench.py $(BUILD) $(BASELINE)
	bash bench/big_directory_bench.sh $(BUILD)/talmor $(if $(BASELINE),$(BASELINE)/talmor)
	python3 bench/manual_bench.py $(BUILD)
