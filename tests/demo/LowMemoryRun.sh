#!/usr/bin/env bash
# zarn-demo --headless under every address-space limit (ulimit -v) from the smallest one at which
# the program starts at all up to past the one at which a whole run succeeds, page by page: the
# real heap running dry at every point of a host's start, the module's load and registration, the
# control's creation, the description load and polling. Every run must end by itself with status
# 0 and its report, or status 1 and a "zarn-demo: ..." message; none may die of a signal.
# Every other run starts from an empty registry, so that registration runs short of memory too.
#   LowMemoryRun.sh <zarn-demo> <module> <work folder>
set -u
program=$1 module=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export ZARN_ERROR_LOG="$work/ZARN_ErrorHandling.log"
registered="$work/registered.db"

# One run under a limit in KiB; prints the status, the output is left in $work/out.txt.
run_under() {
    local limit=$1 registry=$2
    shift 2
    (ulimit -v "$limit" && exec "$program" "$@" --module "$module" --registry "$registry") \
        >"$work/out.txt" 2>&1
    echo $?
}
demo_run() {
    local registry=$registered
    if [ "$2" = fresh ]; then
        registry="$work/fresh.db"
        rm -f "$registry"
    fi
    run_under "$1" "$registry" --headless --simulated-time --seconds 10 --debug
}
starts_under() { [ "$(run_under "$1" "$registered" --help)" = 0 ]; }

# The module registered once, with no limit.
status=$(demo_run 4194304 registered)
[ "$status" = 0 ] || { echo "an unlimited run failed ($status):"; cat "$work/out.txt"; exit 1; }

# The smallest limit at which the program starts (its libraries mapped, its static objects made):
# up in steps of 256 KiB, then back down page by page.
low=2048
while ! starts_under "$low"; do
    low=$((low + 256))
    [ "$low" -le 1048576 ] || { echo "zarn-demo --help never started"; exit 1; }
done
while [ "$low" -gt 4 ] && starts_under $((low - 4)); do low=$((low - 4)); done
# The smallest limit, in steps of 256 KiB, at which a whole run succeeds.
high=$low
until [ "$(demo_run "$high" registered)" = 0 ]; do
    high=$((high + 256))
    [ "$high" -le $((low + 262144)) ] || { echo "no run under 256 MiB above the start succeeded"; exit 1; }
done
high=$((high + 256))

failed=0 runs=0 whole=0 refused=0 i=0
for ((limit = low; limit <= high; limit += 4, i++)); do
    mode=registered
    [ $((i % 2)) = 1 ] && mode=fresh
    status=$(demo_run "$limit" "$mode")
    runs=$((runs + 1))
    case $status in
        0)
            if grep -q '^process cpu-ms=' "$work/out.txt"; then
                whole=$((whole + 1))
            else
                echo "limit $limit KiB ($mode): status 0 without the report"; failed=$((failed + 1))
            fi ;;
        1)
            if grep -q '^zarn-demo: ' "$work/out.txt"; then
                refused=$((refused + 1))
            else
                echo "limit $limit KiB ($mode): status 1 without a message"; failed=$((failed + 1))
            fi ;;
        *)
            # Below the start the program cannot even make its static objects; that is no run.
            if starts_under "$limit"; then
                echo "limit $limit KiB ($mode): status $status"; tail -n 5 "$work/out.txt"
                failed=$((failed + 1))
            fi ;;
    esac
done
echo "limits $low..$high KiB: $runs runs, $whole whole, $refused ended with a message, $failed wrong"
[ "$failed" = 0 ]
