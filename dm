#!/usr/bin/env bash
# The project's one entry point: installs what is missing, builds, and runs.
#   ./dm demo [zarn-demo options]        build the demo host and the module, then run the demo: full
#                                        screen when standard output is a terminal, else headless
#                                        for 10 s (./dm demo --debug, ./dm demo --headless --seconds 5)
#   ./dm test [--asan|--valgrind|--all]  build and run the whole suite (default build; or the
#                                        sanitizer build; or under valgrind; or all three, then
#                                        every fuzz target for 60 s: 5 minutes on 2 cores)
#   ./dm bench [benchmark flags]         build and run every benchmark (optimised build), then
#                                        print their summaries together; the idle benchmark polls
#                                        5 s per group (ZARN_IDLE_SECONDS=30 ./dm bench: full run)
#   ./dm fuzz [target] [seconds]         build the fuzz targets (clang) and run one or all of them
#                                        for the seconds given (60 each), from a copy of the seed
#                                        corpus in build/fuzz/run/<target>; fails on a crash
#   ./dm build [preset]                  configure and build only
#   ./dm deps                            install the Debian packages the project needs
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libcli11-dev libncurses-dev tmux valgrind)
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

# The fuzz targets: the name a target goes by, its program being fuzz_<name> (fuzz/).
FUZZ_TARGETS=(csv_reader description_load dispatch_invoke description_files link_messages)

run_fuzz() {
    local only=${1:-all} seconds=${2:-60} t work failed=()
    if [[ "$only" =~ ^[0-9]+$ ]]; then seconds=$only; only=all; fi
    if [ "$only" != all ] && [[ ! " ${FUZZ_TARGETS[*]} " =~ " ${only#fuzz_} " ]]; then
        echo "dm: unknown fuzz target $only (one of: ${FUZZ_TARGETS[*]})" >&2; exit 2
    fi
    command -v clang++ >/dev/null || { echo "dm: the fuzz targets need clang (apt-get install clang)" >&2; exit 1; }
    build fuzz
    for t in "${FUZZ_TARGETS[@]}"; do
        [ "$only" = all ] || [ "${only#fuzz_}" = "$t" ] || continue
        # The repository's corpus is only read: the run grows its own copy.
        work="$PWD/build/fuzz/run/$t"
        rm -rf "$work" && mkdir -p "$work/corpus"
        cp fuzz/corpus/"fuzz_$t"/* "$work/corpus/"
        echo "dm: fuzzing $t for ${seconds} s"
        if (cd "$work" && "../../bin/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
            -artifact_prefix="$work/" corpus >fuzz.log 2>&1); then
            grep -E "stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$work/fuzz.log" | tr '\n' ' '
            echo
        else
            tail -n 40 "$work/fuzz.log"
            failed+=("$t: $(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 \
                -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' -o -maxdepth 1 -name 'slow-unit-*' | tr '\n' ' ')")
        fi
    done
    if [ "${#failed[@]}" -gt 0 ]; then
        printf 'dm: fuzz target found a crash, input kept in %s\n' "${failed[@]}" >&2
        exit 1
    fi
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
            --all) run_default_tests; run_asan_tests; run_valgrind_tests; run_fuzz all 60 ;;
            *) echo "dm: unknown test mode $1" >&2; exit 2 ;;
        esac
        ;;
    fuzz) ensure_deps; run_fuzz "$@" ;;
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
    help|-h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' ;;
    *) echo "dm: unknown command $cmd (try ./dm help)" >&2; exit 2 ;;
esac
