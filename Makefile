# The two commands a newcomer needs:
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build in build-test/, run every test,
#               then the core and end-to-end suites again under ASan and UBSan
#               in build-san/
#   make package  a .deb of the program in build-pkg/ (install it with
#               sudo apt install ./build-pkg/tev_*.deb)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build package format clean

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

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-san build-pkg
