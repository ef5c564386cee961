# The two commands of the README: `make play` and `make test`. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release

# The same suite once more with AddressSanitizer, LeakSanitizer and UBSan, in a build dir of its own.
SANITIZE_BUILD ?= build-asan
SANITIZE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	-DTALVARA_SANITIZE=ON

.PHONY: play test test-sanitize build bootstrap clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

play: build
	cd $(BUILD)/game && ./talvara $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

test-sanitize: bootstrap
	@cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
