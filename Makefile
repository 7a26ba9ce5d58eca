# The two commands a newcomer needs:
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build in build-test/, run every test,
#               then the core and end-to-end suites again under ASan and UBSan
#               in build-san/
#   make package  a .deb of the program in build-pkg/ (install it with
#               sudo apt install ./build-pkg/tev_*.deb)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# make fuzz: seconds each libFuzzer harness runs
FUZZ_SECONDS ?= 60
FUZZ_HARNESSES = datafile language settings set link csv config

.PHONY: run test deps build package format clean fuzz

deps:
	@./scripts/setup-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	@if [ -x build/bin/tev ]; then exec build/bin/tev; else build/bin/tevcli --help; fi

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTEV_WERROR=ON -DTEV_CHECK_FORMAT=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 600
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DTEV_SANITIZE=ON -DTEV_BUILD_GUI=OFF -DTEV_WERROR=ON
	cmake --build build-san -j $(JOBS)
	cd build-san && ctest --output-on-failure -j $(JOBS) --timeout 600 -L 'core|e2e'

package: deps
	cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build build-pkg -j $(JOBS)
	cd build-pkg && cpack -G DEB

# Builds the harnesses of fuzz/ with clang (installed when missing) under
# ASan and UBSan and runs each for FUZZ_SECONDS; an input slower than one
# second counts as a hang. Every crash, leak, hang or failed property lands in
# fuzz/regressions/<harness>/, which the normal test run replays.
fuzz: deps
	@command -v clang++ >/dev/null 2>&1 || { \
	    SUDO=; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	    $$SUDO apt-get update && $$SUDO apt-get install -y clang; }
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DTEV_FUZZ=ON \
	    -DTEV_BUILD_GUI=OFF \
	    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
	    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_HARNESSES))
	@status=0; for h in $(FUZZ_HARNESSES); do \
	    mkdir -p build-fuzz/corpus/$$h fuzz/regressions/$$h; \
	    echo "== $$h ($(FUZZ_SECONDS) s)"; \
	    build-fuzz/fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) -timeout=1 -rss_limit_mb=2048 \
	        -print_final_stats=1 -artifact_prefix=fuzz/regressions/$$h/ \
	        build-fuzz/corpus/$$h fuzz/seeds/$$h || status=1; \
	done; exit $$status

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-san build-pkg build-fuzz
