#!/usr/bin/env bash
# zarn-demo run from outside as a user runs it: odd files given as its description and memory
# image, its standard output closed, full or a pipe nobody reads, the front ends it refuses, and
# each signal that ends it sent from this shell while it runs headless. Every wait is bounded and fails the case rather
# than hang; each case has a folder of its own, with its registry and error log there.
#   ProgramRun.sh CASE PROGRAM MODULE WORK
# CASE: special-files, standard-output, front-ends, ending-signals
set -u
CASE=$1 PROGRAM=$2 MODULE=$3 WORK=$4
WAIT_SECONDS=${ZARN_PROGRAM_WAIT:-30}

rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK" || exit 1
export ZARN_REGISTRY="$WORK/registry.db" ZARN_ERROR_LOG="$WORK/ZARN_ErrorHandling.log"

fail() {
    echo "FAIL ($CASE): $*" >&2
    for file in out err; do
        [ -s "$WORK/$file" ] && { echo "---- $file:" >&2; cat "$WORK/$file" >&2; }
    done
    exit 1
}
# Runs zarn-demo with the module of the build, bounded in time; its status in $status, its
# output in out and err.
demo() {
    timeout -k 5 "$WAIT_SECONDS" "$PROGRAM" --module "$MODULE" "$@" >out 2>err
    status=$?
    [ "$status" = 124 ] && fail "zarn-demo $* did not end in ${WAIT_SECONDS} s"
}
expect_status() { [ "$status" = "$1" ] || fail "exit status $status, expected $1"; }
expect_err() { grep -Fq -- "$1" err || fail "no \"$1\" on standard error"; }

case "$CASE" in
    special-files)
        # Refused before a byte is read: a limit on the address space far below what reading
        # /dev/zero whole would need stays untouched, and a FIFO without a writer keeps nothing
        # waiting. The sanitizers reserve more address space than the limit leaves.
        mkfifo fifo
        limit=unlimited
        [ "${ZARN_SANITIZED:-0}" = 1 ] || limit=1048576
        for option in --description --memory; do
            what=description
            [ "$option" = --memory ] && what="memory image"
            for file in /dev/zero "$WORK/fifo" "$WORK"; do
                (ulimit -v "$limit" && exec timeout -k 5 "$WAIT_SECONDS" "$PROGRAM" --module "$MODULE" \
                    --headless --simulated-time --seconds 1 "$option" "$file") >out 2>err
                status=$?
                [ "$status" = 124 ] && fail "$option $file: zarn-demo did not end"
                expect_status 1
                [ -s out ] && fail "$option $file: a report after all"
                case "$file" in
                    /dev/zero) kind="a character device" ;;
                    "$WORK/fifo") kind="a FIFO" ;;
                    *) kind="a directory" ;;
                esac
                expect_err "zarn-demo: the $what $file is $kind, not a regular file"
            done
        done
        ;;
    standard-output)
        # Closed, full, a pipe whose reader has gone, past the file-size limit: the report cannot
        # be written, and it says so.
        run() { "$PROGRAM" --module "$MODULE" --headless --simulated-time --seconds 1 "$@"; }
        run >&- 2>err
        status=$?
        expect_status 1
        expect_err "zarn-demo: cannot write to standard output: standard output is closed"
        run >/dev/full 2>err
        status=$?
        expect_status 1
        expect_err "zarn-demo: cannot write to standard output: No space left on device"
        "$PROGRAM" --help >/dev/full 2>err
        status=$?
        expect_status 1
        expect_err "zarn-demo: cannot write to standard output: No space left on device"
        # The FIFO's only reader is gone before zarn-demo starts: it holds the write end alone.
        mkfifo pipe
        exec 4<>pipe 5>pipe
        exec 4<&-
        run >&5 5>&- 2>err
        status=$?
        exec 5>&-
        expect_status 1
        expect_err "zarn-demo: cannot write to standard output: Broken pipe"
        # And with nothing wrong, nothing is said.
        run >out 2>err
        status=$?
        expect_status 0
        [ -s err ] && fail "something on standard error after a good run"
        grep -q '^run seconds=1.000 ' out || fail "no report"
        # A report file past the file-size limit (1 KiB; the report is some 3 KiB): no SIGXFSZ
        # ends the process. The module is registered by now, and the log goes to a device,
        # which the limit does not bound.
        (ulimit -f 1 && ZARN_ERROR_LOG=/dev/null exec "$PROGRAM" --module "$MODULE" --headless --simulated-time \
            --seconds 1) >out 2>err
        status=$?
        expect_status 1
        expect_err "zarn-demo: cannot write to standard output: File too large"
        ;;
    front-ends)
        # One front end at a time; the window where no display can be opened is a clear error,
        # and in a build without FLTK there is none to ask for (ZARN_HAVE_GUI says which build).
        for pair in "--gui --terminal" "--headless --gui" "--terminal --headless"; do
            # shellcheck disable=SC2086
            demo $pair </dev/null
            expect_status 2
            expect_err "excludes"
        done
        if [ "${ZARN_HAVE_GUI:-OFF}" = ON ]; then
            env -u DISPLAY "$PROGRAM" --module "$MODULE" --gui </dev/null >out 2>err
            status=$?
            expect_status 2
            expect_err "zarn-demo: the window needs an X display, and DISPLAY names none; use --terminal or --headless"
            # A display that is not there: a socket path that names no server.
            DISPLAY=:2147483 "$PROGRAM" --module "$MODULE" --gui </dev/null >out 2>err
            status=$?
            expect_status 2
            expect_err 'the display ":2147483" cannot be opened'
        else
            demo --gui </dev/null
            expect_status 2
            expect_err "zarn-demo: --gui: this zarn-demo was built without FLTK, so it has no window"
        fi
        [ -s out ] && fail "something on standard output after a refused front end"
        # Without a display the default is the terminal, which wants one on its standard streams.
        env -u DISPLAY "$PROGRAM" --module "$MODULE" </dev/null >out 2>err
        status=$?
        expect_status 2
        expect_err "the terminal front end needs a terminal on standard input and output"
        ;;
    ending-signals)
        # Each signal ends a headless run on the system clock early: the report as it stands,
        # status 128 + the signal, and the error log written out to the control's last line.
        # Each "VUMeters" or "PlugIns" read of the polling writes one line; the description's
        # own read of each group writes none. A SIGPIPE from outside ends nothing (the run goes
        # on until SIGTERM). Job control keeps SIGINT and SIGQUIT from being ignored in the
        # background process.
        set -m
        for signal in INT TERM HUP QUIT USR1 USR2 ALRM PIPE; do
            rm -f "$ZARN_ERROR_LOG"
            "$PROGRAM" --module "$MODULE" --headless --seconds "$WAIT_SECONDS" >out 2>err &
            pid=$!
            # Polling has begun once the log shows a read of it.
            for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
                grep -q 'On Timer' "$ZARN_ERROR_LOG" 2>/dev/null && break
                sleep 0.1
            done
            grep -q 'On Timer' "$ZARN_ERROR_LOG" 2>/dev/null || fail "SIG$signal: no polling in ${WAIT_SECONDS} s"
            kill -"$signal" "$pid"
            ended_by=$signal
            if [ "$signal" = PIPE ]; then
                kill -TERM "$pid"
                ended_by=TERM
            fi
            wait "$pid"
            status=$?
            expect_status $((128 + $(kill -l "$ended_by")))
            [ -s err ] && fail "SIG$signal: something on standard error"
            grep -q "^run seconds=$WAIT_SECONDS.000 elapsed-ms=[0-9]* clock=system end=signal signal=$ended_by\$" out ||
                fail "SIG$signal: the report does not say the run ended by SIG$ended_by"
            grep -q '^process cpu-ms=' out || fail "SIG$signal: the report is not whole"
            meters=$(sed -n 's/^group name=VUMeters reads=\([0-9]*\) .*/\1/p' out)
            plugins=$(sed -n 's/^group name=PlugIns reads=\([0-9]*\) .*/\1/p' out)
            logged=$(grep -c 'On Timer' "$ZARN_ERROR_LOG")
            [ "$logged" = $((meters - 1 + plugins - 1)) ] ||
                fail "SIG$signal: $logged polling reads in the log, $meters VUMeters and $plugins PlugIns reads reported"
            tail -1 "$ZARN_ERROR_LOG" | grep -q 'CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl$' ||
                fail "SIG$signal: the log does not end with the control's end"
        done
        ;;
    *)
        echo "unknown case $CASE" >&2
        exit 2
        ;;
esac
echo "PASS ($CASE)"
