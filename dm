#!/usr/bin/env bash
# The project's one entry point: installs what is missing, builds, and runs.
#   ./dm demo [zarn-demo options]        build the demo host and the module, then run the demo: its
#                                        window where a display can be opened, else full screen
#                                        when standard output is a terminal, else headless for 10 s
#                                        (./dm demo --debug, ./dm demo --terminal,
#                                        ./dm demo --headless --seconds 5)
#   ./dm test [mode]                     build and run the whole suite; the mode says how:
#               (none)                   the default build (g++, optimised with debug information)
#               --asan                   under AddressSanitizer and UndefinedBehaviorSanitizer
#               --valgrind               every test program of the default build under valgrind
#               --clang                  built by clang (preset clang)
#               --tsan                   under ThreadSanitizer (clang), but for what it cannot run
#                                        (listed with the reasons in cmake/ZarnTesting.cmake)
#               --bench                  every benchmark built, then run once briefly; fails when
#                                        one fails or reports an error (no time is judged)
#               --format                 clang-format --dry-run --Werror over every tracked C/C++ file
#               --all                    all of these, the Debian package (./dm package), then
#                                        every fuzz target for 30 s, as CI runs them (.ci/run);
#                                        the time of each step at the end
#   ./dm bench [benchmark flags]         build and run every benchmark (optimised build), then
#                                        print their summaries together; the idle benchmark polls
#                                        5 s per group (ZARN_IDLE_SECONDS=30 ./dm bench: full run)
#   ./dm fuzz [target] [seconds]         build the fuzz targets (clang) and run one or all of them
#                                        for the seconds given (60 each), from a copy of the seed
#                                        corpus in build/fuzz/run/<target>; fails on a crash
#   ./dm screenshots                     build the demo host and take the docs' screenshots of its
#                                        window front end under a virtual X display (Xvfb): the
#                                        main window, the viewer, the configuration dialog, into
#                                        docs/images/
#   ./dm build [preset]                  configure and build only
#   ./dm package                         build the Debian package of the install (runtime, tools,
#                                        headers, examples) in build/default/package, then check
#                                        it: its files are the install's, its dependencies are
#                                        declared, installing it registers nothing
#   ./dm deps                            install the Debian packages the project needs
# Settings: CMAKE_BUILD_PARALLEL_LEVEL sets the jobs of builds and of ctest (else every core);
# ZARN_CMAKE_ARGS goes to every configure (.ci/run: ZARN_CMAKE_ARGS=-DZARN_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config libgtest-dev libgmock-dev
    libbenchmark-dev libsqlite3-dev libcli11-dev libncurses-dev tmux valgrind git dpkg-dev file make
    libfltk1.3-dev xvfb xdotool imagemagick)
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# Words for every configure, e.g. -DZARN_WERROR=ON.
read -r -a CMAKE_ARGS <<<"${ZARN_CMAKE_ARGS:-}"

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

configure() {
    cmake --preset "$1" "${CMAKE_ARGS[@]}" >/dev/null
}

build() {
    local preset=$1
    configure "$preset"
    cmake --build --preset "$preset" -j "$JOBS"
}

# The steps of a run and the seconds each took, for the summary at its end.
STEP_TIMES=()

step() {
    local name=$1 start=$SECONDS
    shift
    echo "dm: ---- ${name}"
    "$@"
    STEP_TIMES+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}

print_step_times() {
    echo
    echo "dm: the time of each step"
    printf '  %s\n' "${STEP_TIMES[@]}"
}

# Only what the demo needs: zarn-demo, which depends on the module.
run_demo() {
    # The build talks on standard error: a headless run's standard output is its report alone.
    configure default
    cmake --build --preset default -j "$JOBS" --target zarn-demo >&2
    local args=("$@") arg chosen=0 seconds=0
    for arg in "${args[@]}"; do
        case "$arg" in --headless|--gui|--terminal) chosen=1 ;; esac
        case "$arg" in --seconds|--seconds=*) seconds=1 ;; esac
    done
    # Headless only where zarn-demo would find neither a display nor a terminal, and no front end
    # was asked for.
    if [ ! -t 1 ] && [ -z "${DISPLAY:-}" ] && [ "$chosen" -eq 0 ]; then
        args=(--headless "${args[@]}")
        [ "$seconds" -eq 0 ] && args+=(--seconds 10)
    fi
    exec build/default/bin/zarn-demo "${args[@]}"
}

# The docs' screenshots of the window front end (tools/demo_screenshots.sh), from a build with FLTK.
run_screenshots() {
    # FLTK is one of the packages ensure_deps installs, so the default build has the window.
    configure default
    cmake --build --preset default -j "$JOBS" --target zarn-demo >&2
    tools/demo_screenshots.sh build/default/bin/zarn-demo build/default/lib/zarn/ZARN_DataManager.OCX docs/images
}

run_default_tests() {
    build default
    ctest --preset default -j "$JOBS"
}

run_asan_tests() {
    build asan
    ctest --preset asan -j "$JOBS"
}

run_clang_tests() {
    command -v clang++ >/dev/null || { echo "dm: the clang build needs clang (apt-get install clang)" >&2; exit 1; }
    build clang
    ctest --preset clang -j "$JOBS"
}

# What the ThreadSanitizer build leaves out is written in cmake/ZarnTesting.cmake, with the reasons.
run_tsan_tests() {
    command -v clang++ >/dev/null || { echo "dm: the tsan build needs clang (apt-get install clang)" >&2; exit 1; }
    build tsan
    ctest --preset tsan -j "$JOBS"
}

# The Debian package of what an install puts down (cmake/ZarnPackage.cmake), from the default
# build's installed targets, and its check (tests/package/DebianPackageCheck.sh).
run_package() {
    configure default
    cmake --build --preset default -j "$JOBS" --target zarn-demo zarn-regsvr zarn-oleview ZARN_DataManager
    rm -rf build/default/package
    cpack --config build/default/CPackConfig.cmake -B build/default/package
    tests/package/DebianPackageCheck.sh build/default/package/zarn-datamanager_*.deb build/default \
        build/default/package/check
}

# Every tracked C and C++ file as clang-format (.clang-format) writes it; names what differs.
run_format_check() {
    command -v clang-format >/dev/null || { echo "dm: the check needs clang-format" >&2; exit 1; }
    git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
        { echo "dm: the format check looks at the files git tracks: run it in a clone" >&2; exit 1; }
    local files
    files=$(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | wc -l)
    if git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r clang-format --dry-run --Werror; then
        echo "dm: ${files} files as clang-format writes them"
    else
        echo "dm: files not as clang-format writes them (clang-format -i <file> mends one)" >&2
        exit 1
    fi
}

# Every benchmark once and briefly (bench/support/BriefRun.h): each must run through and check
# its work; what it measured is not judged.
run_bench_check() {
    build bench
    local b failed=()
    for b in build/bench/bin/*_bench; do
        echo "dm: ${b##*/}, brief run"
        if ! ZARN_BENCH_BRIEF=1 ZARN_IDLE_SECONDS=1 "$b" >"build/bench/${b##*/}.brief.out" 2>&1; then
            tail -n 40 "build/bench/${b##*/}.brief.out"
            failed+=("${b##*/}")
        fi
    done
    if [ "${#failed[@]}" -gt 0 ]; then
        echo "dm: benchmarks that failed: ${failed[*]} (output in build/bench/<program>.brief.out)" >&2
        exit 1
    fi
}

# One test program under valgrind; its log and its result beside the program's build folder.
valgrind_one() {
    local bin=$1 log="build/default/${1##*/}.valgrind.log"
    echo "dm: valgrind ${bin##*/}"
    if valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --track-origins=yes --suppressions=tests/support/valgrind.supp "$bin" \
        --gtest_brief=1 >"$log" 2>&1; then
        echo passed >"$log.result"
    else
        echo failed >"$log.result"
    fi
}

run_valgrind_tests() {
    build default
    local passed=0 failed=0 running=0 bin log
    # As under CTest: the error log and the registry of the tests stay in the build tree.
    export ZARN_ERROR_LOG="$PWD/build/default/test-home/ZARN_ErrorHandling.log"
    export ZARN_REGISTRY="$PWD/build/default/test-home/registry.db"
    rm -f build/default/*.valgrind.log.result
    # As many programs at once as there are jobs, as ctest runs the suite.
    for bin in build/default/bin/*_tests; do
        if [ "$running" -ge "$JOBS" ]; then
            wait -n
            running=$((running - 1))
        fi
        valgrind_one "$bin" &
        running=$((running + 1))
    done
    wait
    for bin in build/default/bin/*_tests; do
        log="build/default/${bin##*/}.valgrind.log"
        if [ "$(cat "$log.result" 2>/dev/null)" = passed ]; then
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
            --clang) run_clang_tests ;;
            --tsan) run_tsan_tests ;;
            --bench) run_bench_check ;;
            --format) run_format_check ;;
            --all)
                step "format check" run_format_check
                step "default build and suite" run_default_tests
                step "asan build and suite" run_asan_tests
                step "valgrind over the default build" run_valgrind_tests
                step "clang build and suite" run_clang_tests
                step "tsan build and suite" run_tsan_tests
                step "bench build and brief runs" run_bench_check
                step "Debian package and its check" run_package
                step "fuzz build and 30 s per target" run_fuzz all 30
                print_step_times
                ;;
            *) echo "dm: unknown test mode $1" >&2; exit 2 ;;
        esac
        ;;
    fuzz) ensure_deps; run_fuzz "$@" ;;
    package) ensure_deps; run_package ;;
    screenshots) ensure_deps; run_screenshots ;;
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
    help|-h|--help) sed -n '2,/^[^#]/{/^#/p}' "$0" | sed 's/^# \{0,1\}//' ;;
    *) echo "dm: unknown command $cmd (try ./dm help)" >&2; exit 2 ;;
esac
