#!/usr/bin/env bash
# The two commands of a newcomer:
#   ./run.sh example   build the library (x86_64) and run the example programs
#   ./run.sh test      build and test x86_64, i686 (-m32) and an x86_64 build
#                      under AddressSanitizer + UndefinedBehaviorSanitizer
# Build trees go to build/<target>.  NUXS_JOBS overrides the parallelism.
set -euo pipefail
cd "$(dirname "$0")"
jobs=${NUXS_JOBS:-$(nproc)}

# ccache, when installed, lets build trees of several checkouts share objects.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

configure() {  # name, extra cmake arguments...
  local name=$1
  shift
  cmake -S . -B "build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
}

build_and_test() {  # name
  local name=$1
  echo "== $name: build"
  cmake --build "build/$name" -j "$jobs"
  echo "== $name: test"
  ctest --test-dir "build/$name" -j "$jobs" --output-on-failure --timeout 900 --no-tests=error
}

case "${1:-}" in
  example)
    configure x86_64 -DNUXS_BUILD_TESTS=OFF -DNUXS_BUILD_BENCH=OFF
    cmake --build build/x86_64 -j "$jobs"
    for e in build/x86_64/examples/example_*; do
      echo "== $(basename "$e")"
      "$e"
    done
    ;;
  test)
    # The options are explicit: the example command leaves the tests off in build/x86_64.
    configure x86_64 -DNUXS_BUILD_TESTS=ON -DNUXS_BUILD_BENCH=ON
    build_and_test x86_64
    configure i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686.cmake -DNUXS_BUILD_TESTS=ON
    build_and_test i686
    # -O1 keeps the instrumented build affordable; -g1 still names lines in reports.
    configure sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUXS_SANITIZE=ON -DNUXS_BUILD_TESTS=ON -DNUXS_BUILD_BENCH=OFF \
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
    build_and_test sanitize
    echo "== all targets passed"
    ;;
  *)
    echo "usage: $0 example | test" >&2
    exit 2
    ;;
esac
