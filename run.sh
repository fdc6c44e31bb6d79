#!/usr/bin/env bash
# The two commands of a newcomer:
#   ./run.sh example   build the library (x86_64) and run the example programs
#   ./run.sh test      build and test x86_64, i686 (-m32) and an x86_64 build
#                      under AddressSanitizer + UndefinedBehaviorSanitizer; run
#                      the tests that share a context across threads under
#                      ThreadSanitizer; install into a temporary prefix and
#                      build a C program against it (pkg-config, CMake)
# Each first installs the Debian packages it needs that are missing.
# Build trees go to build/<target>.  NUXS_JOBS overrides the parallelism.
set -euo pipefail
cd "$(dirname "$0")"
jobs=${NUXS_JOBS:-$(nproc)}

# What the example build needs, and what the tests and benchmarks add (the
# i686 toolchain, GoogleTest's sources, Google Benchmark, pkg-config for the
# consumer check, nm for the export check, the peer libraries of the benchmarks).
example_packages=(cmake ninja-build g++)
test_packages=(g++-multilib googletest libbenchmark-dev pkg-config binutils
               libvolk2-dev libfftw3-dev libkissfft-dev libliquid-dev)

ensure_packages() {  # package...
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "run.sh: not a Debian system, packages not checked (needed: $*)" >&2
    return 0
  fi
  local missing=() pkg
  for pkg in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null) == ii* ]] || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo only where it can ask for a password or needs none.
    if command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
      as=(sudo)
    else
      echo "run.sh: missing packages: ${missing[*]}; as root run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "== installing ${missing[*]}"
  "${as[@]}" apt-get update -qq
  "${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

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

# Installs build/x86_64, moves the installed tree (a relocated copy must work
# as well as one left where it was installed) and builds and runs
# tests/install/consumer.c against it, through pkg-config and through
# find_package(nuxs).
check_install() {
  local tmp
  tmp=$(mktemp -d)
  # shellcheck disable=SC2064  # expanded now: $tmp is gone once the function returns
  trap "rm -rf '$tmp'" EXIT
  echo "== x86_64: install and build a consumer"
  cmake --install build/x86_64 --prefix "$tmp/installed" >/dev/null
  mv "$tmp/installed" "$tmp/moved"
  local pcdir
  pcdir=$(dirname "$(find "$tmp/moved" -name nuxs.pc)")
  # Only the installed copy is visible to pkg-config.
  local cflags libs libdir
  cflags=$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --cflags nuxs)
  libs=$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --libs nuxs)
  libdir=$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --variable=libdir nuxs)
  # shellcheck disable=SC2086  # the flags are word lists
  "${CC:-cc}" -std=c99 -Wall -Werror tests/install/consumer.c $cflags $libs -o "$tmp/consumer_pc"
  printf 'pkg-config:   '
  LD_LIBRARY_PATH=$libdir "$tmp/consumer_pc"
  cmake -S tests/install -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/moved" >/dev/null
  cmake --build "$tmp/build" >/dev/null
  printf 'find_package: '
  "$tmp/build/consumer"
}

case "${1:-}" in
  example)
    ensure_packages "${example_packages[@]}"
    configure x86_64 -DNUXS_BUILD_TESTS=OFF -DNUXS_BUILD_BENCH=OFF
    cmake --build build/x86_64 -j "$jobs"
    for e in build/x86_64/examples/example_*; do
      echo "== $(basename "$e")"
      "$e"
    done
    ;;
  test)
    ensure_packages "${example_packages[@]}" "${test_packages[@]}"
    # The options are explicit: the example command leaves the tests off in build/x86_64.
    configure x86_64 -DNUXS_BUILD_TESTS=ON -DNUXS_BUILD_BENCH=ON
    build_and_test x86_64
    check_install
    configure i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686.cmake -DNUXS_BUILD_TESTS=ON
    build_and_test i686
    # -O1 keeps the instrumented builds affordable; -g1 still names lines in reports.
    instrumented=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUXS_BUILD_TESTS=ON -DNUXS_BUILD_BENCH=OFF
                  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    configure sanitize "${instrumented[@]}" -DNUXS_SANITIZE=ON
    export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
    build_and_test sanitize
    # ThreadSanitizer finds nothing in single-threaded code: this tree builds
    # only the programs with tests that share a context across threads, and
    # runs only those tests (named *SharedContext*).
    configure tsan "${instrumented[@]}" -DNUXS_SANITIZE_THREAD=ON -DNUXS_BUILD_EXAMPLES=OFF
    echo "== tsan: build"
    tsan_targets=(
      test_fft
      test_transforms
    )
    cmake --build build/tsan -j "$jobs" --target "${tsan_targets[@]}"
    echo "== tsan: test"
    TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
      ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 900 --no-tests=error -R SharedContext
    echo "== all targets passed"
    ;;
  *)
    echo "usage: $0 example | test" >&2
    exit 2
    ;;
esac
