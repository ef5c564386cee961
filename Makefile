# The two commands of the README: `make play` and `make test`. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

# The same suite once more with AddressSanitizer, LeakSanitizer and UBSan, in a build dir of its own.
SANITIZE_BUILD ?= build-asan
SANITIZE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	-DTALVARA_SANITIZE=ON
# libFuzzer targets (clang), each run for FUZZ_SECONDS; findings land in $(FUZZ_BUILD)/findings.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

# `sudo make install` puts the game under PREFIX (DESTDIR is honoured); `make uninstall` takes off
# what the last install put there.
PREFIX ?= /usr/local

# The browser build (src/platform/web): a configure of its own with Emscripten, on the native
# build's pictures and sounds. `make web-serve` serves it on 127.0.0.1 (PORT, default 8031).
WEB_BUILD ?= build-web
PORT ?= 8031
# Emscripten's optimiser runs on Node and needs Debian's Node modules (acorn).
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: play test test-sanitize fuzz build bootstrap clean package install uninstall web web-serve lobby

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

play: build
	cd $(BUILD)/game && ./talvara $(ARGS)

test: build web
	cd $(BUILD) && ctest --output-on-failure -j2

test-sanitize: bootstrap
	@cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j2

web: build
	@scripts/bootstrap --web
	@scripts/web-freetype-source $(WEB_BUILD)/freetype-source
	@$(WEB_ENV) emcmake cmake -S src/platform/web -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DTALVARA_NATIVE_BUILD=$(abspath $(BUILD)) -DFREETYPE_SOURCE=$(abspath $(WEB_BUILD))/freetype-source >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j2

web-serve: web
	PORT=$(PORT) node tests/web/serve.mjs $(WEB_BUILD)/site

fuzz:
	@scripts/bootstrap --fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build $(FUZZ_BUILD)
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A lobby on this machine, in the foreground (scripts/lobby-server; LOBBY_ARGS="--domain NAME ...").
lobby: bootstrap
	scripts/lobby-server $(LOBBY_ARGS)

# The Debian package, $(BUILD)/talvara_<version>_amd64.deb.
package: build
	@cmake --build $(BUILD) --target package

# The list of what was installed is kept apart from CMake's manifest, which every install (the
# tests' too) writes over.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/installed-files.txt
	@xargs -d '\n' -n 1 dirname < $(BUILD)/installed-files.txt | sort -ur | grep /talvara | \
		xargs -d '\n' rmdir --ignore-fail-on-non-empty --
	rm $(BUILD)/installed-files.txt

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
