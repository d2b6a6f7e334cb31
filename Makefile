# A thin front for the CMake presets. Everything it makes lies under build/.

# make install puts the kit, and make uninstall takes it away, under DESTDIR (if it is set) and PREFIX.
PREFIX ?= /usr/local
# The kit's own build, for make, make demo, make install and make bench. The tests build with
# develop, where warnings are errors.
PRESET ?= release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 900
MAKEFLAGS += --no-print-directory

KIT_PACKAGES := g++ cmake
TEST_PACKAGES := $(KIT_PACKAGES) clang libclang-rt-dev libgtest-dev libgmock-dev pkgconf

# $(call build,preset,target)
build = cmake --preset $(1) --log-level=WARNING && cmake --build --preset $(1) -j $(JOBS) -t $(2)

# The sources that clang-format keeps; the benchmarks' programs stay as they were written.
formatted = git ls-files '*.cpp' '*.h' '*.c' ':!bench/programs'

.PHONY: kit demo test fuzz bench install uninstall format check-format clean

kit:
	@scripts/need $(KIT_PACKAGES)
	$(call build,$(PRESET),kit)

demo: kit
	rm -rf build/demo && cp -r examples/concord build/demo
	cd build/demo && KIT=.. ./build.sh && bin/concord gettysburg.txt

test:
	@scripts/need $(TEST_PACKAGES)
	$(call build,develop,all)
	ctest --preset develop -j $(JOBS)
	$(call build,sanitize,all)
	ctest --preset sanitize -j $(JOBS)

# The long runs. A random program that fails is left in build/failed/, and an input that
# shows a fault in build/fuzz/runs/.
fuzz:
	@scripts/need $(TEST_PACKAGES) llvm
	$(call build,develop,random_programs a68library_tests)
	cd build && tests/bin/random_programs --warnings 1 5000 $(JOBS)
	KIT_FUZZ_ROUNDS=100 build/tests/bin/a68library_tests --gtest_filter='*Random*'
	$(call build,sanitize,diagnostics_tests)
	KIT_FUZZ_ROUNDS=10 build/sanitize/tests/bin/diagnostics_tests --gtest_filter='Damage*'
	$(call build,fuzz,fuzzers)
	tests/fuzz/inputs/run build/fuzz $(FUZZ_SECONDS)

# ONLY=word keeps to the groups of benchmarks whose name holds the word.
bench:
	@scripts/need $(TEST_PACKAGES) libgc-dev ninja-build
	$(call build,$(PRESET),benchmarks)
	@build/bench/benchmarks $(ONLY)

install: kit
	cmake --install build --prefix $(abspath $(PREFIX))

# Removes what make install put there, and the kit's own folders if nothing else is left in them.
uninstall: kit
	build/uninstall $(abspath $(PREFIX))

format:
	@scripts/need clang-format
	$(formatted) | xargs clang-format -i

check-format:
	@scripts/need clang-format
	$(formatted) | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
