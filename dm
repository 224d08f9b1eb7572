#!/usr/bin/env bash
# The project's one entry point: installs what is missing, builds, and runs.
#   ./dm demo [zarn-demo options]        build the demo host and the module, then run the demo: full
#                                        screen when standard output is a terminal, else headless
#                                        for 10 s (./dm demo --debug, ./dm demo --headless --seconds 5)
#   ./dm test [--asan|--valgrind|--all]  build and run the whole suite (default build; or the
#                                        sanitizer build; or under valgrind; or all three)
#   ./dm bench [benchmark flags]         build and run every benchmark (optimised build), then
#                                        print their summaries together; the idle benchmark polls
#                                        5 s per group (ZARN_IDLE_SECONDS=30 ./dm bench: full run)
#   ./dm build [preset]                  configure and build only
#   ./dm deps                            install the Debian packages the project needs
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libcli11-dev
    libncurses-dev tmux valgrind)
JOBS=$(nproc 2>/dev/null || echo 2)

missing_packages() {
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

ensure_deps() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "dm: installing ${missing}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends ${missing}
    else
        echo "dm: missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y ${missing}"
        exit 1
    fi
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
}

# Only what the demo needs: zarn-demo, which depends on the module.
run_demo() {
    # The build talks on standard error: a headless run's standard output is its report alone.
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$JOBS" --target zarn-demo >&2
    local args=("$@") arg headless=0 seconds=0
    for arg in "${args[@]}"; do
        [ "$arg" = --headless ] && headless=1
        case "$arg" in --seconds|--seconds=*) seconds=1 ;; esac
    done
    if [ ! -t 1 ] && [ "$headless" -eq 0 ]; then
        args=(--headless "${args[@]}")
        [ "$seconds" -eq 0 ] && args+=(--seconds 10)
    fi
    exec build/default/bin/zarn-demo "${args[@]}"
}

run_default_tests() {
    build default
    ctest --preset default -j "$JOBS"
}

run_asan_tests() {
    build asan
    ctest --preset asan -j "$JOBS"
}

run_valgrind_tests() {
    build default
    local passed=0 failed=0 bin log
    # As under CTest: the error log and the registry of the tests stay in the build tree.
    export ZARN_ERROR_LOG="$PWD/build/default/test-home/ZARN_ErrorHandling.log"
    export ZARN_REGISTRY="$PWD/build/default/test-home/registry.db"
    for bin in build/default/bin/*_tests; do
        log="build/default/${bin##*/}.valgrind.log"
        echo "dm: valgrind ${bin##*/}"
        if valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
            --track-origins=yes "$bin" --gtest_brief=1 >"$log" 2>&1; then
            passed=$((passed + 1))
        else
            cat "$log"
            failed=$((failed + 1))
        fi
    done
    echo "valgrind: ${passed} passed, ${failed} failed"
    [ "$failed" -eq 0 ]
}

cmd=${1:-help}
shift || true
case "$cmd" in
    deps) ensure_deps ;;
    demo) ensure_deps; run_demo "$@" ;;
    build) ensure_deps; build "${1:-default}" ;;
    test)
        ensure_deps
        case "${1:-}" in
            "") run_default_tests ;;
            --asan) run_asan_tests ;;
            --valgrind) run_valgrind_tests ;;
            --all) run_default_tests; run_asan_tests; run_valgrind_tests ;;
            *) echo "dm: unknown test mode $1" >&2; exit 2 ;;
        esac
        ;;
    bench)
        ensure_deps
        build bench
        export ZARN_IDLE_SECONDS=${ZARN_IDLE_SECONDS:-5}
        for b in build/bench/bin/*_bench; do
            "$b" "$@" | tee "build/bench/${b##*/}.out"
        done
        echo
        echo "dm: the summaries of every benchmark (full output in build/bench/*_bench.out)"
        for b in build/bench/bin/*_bench; do sed -n '/^==== Summary/,$p' "build/bench/${b##*/}.out"; done
        ;;
    help|-h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' ;;
    *) echo "dm: unknown command $cmd (try ./dm help)" >&2; exit 2 ;;
esac
