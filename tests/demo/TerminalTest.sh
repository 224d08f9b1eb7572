#!/usr/bin/env bash
# The terminal front end under tmux: a shell in a detached 120 x 40 session runs zarn-demo, the
# case sends keys and reads the screen with capture-pane. Every wait is bounded and fails the
# case rather than hang; the screen is looked at five times a second at most. Each case has a
# tmux server of its own (-L), which goes at the end whatever happens.
#   TerminalTest.sh CASE PROGRAM MODULE WORK
# CASE: meters-move-and-quit, question-retry-and-cancel, ctrl-c, ending-signals, fatal-signal, resize,
# debug-description, small-screen
set -u
CASE=$1 PROGRAM=$2 MODULE=$3 WORK=$4
SOCKET="zarn-test-$CASE-$$"
WAIT_SECONDS=${ZARN_TERMINAL_WAIT:-30}

rm -rf "$WORK"
mkdir -p "$WORK/project"
export ZARN_REGISTRY="$WORK/registry.db" ZARN_ERROR_LOG="$WORK/ZARN_ErrorHandling.log"
TMUX_CMD=(tmux -L "$SOCKET" -f /dev/null)
cleanup() { "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1; }
trap cleanup EXIT

fail() {
    echo "FAIL ($CASE): $*" >&2
    echo "---- the screen:" >&2
    screen >&2
    [ -s "$WORK/stderr" ] && { echo "---- zarn-demo's standard error:" >&2; cat "$WORK/stderr" >&2; }
    exit 1
}
screen() { "${TMUX_CMD[@]}" capture-pane -p -t demo 2>/dev/null; }
# Waits until the screen holds the text (grep -E); fails after the bounded wait.
wait_for() {
    local pattern=$1 i
    for ((i = 0; i < WAIT_SECONDS * 5; i++)); do
        screen | grep -Eq -- "$pattern" && return 0
        sleep 0.2
    done
    fail "no \"$pattern\" on the screen after ${WAIT_SECONDS} s"
}
wait_gone() {
    local pattern=$1 i
    for ((i = 0; i < WAIT_SECONDS * 5; i++)); do
        screen | grep -Eq -- "$pattern" || return 0
        sleep 0.2
    done
    fail "\"$pattern\" still on the screen after ${WAIT_SECONDS} s"
}
meters() { screen | grep -E '^\| INPUT[1-8]_METER '; }
# Waits until the meters' lines differ from what they were: the meters move.
wait_meters_move() {
    local before i
    before=$(meters)
    [ -n "$before" ] || fail "no meters on the screen"
    for ((i = 0; i < WAIT_SECONDS * 5; i++)); do
        sleep 0.2
        [ "$(meters)" != "$before" ] && return 0
    done
    fail "the meters did not move in ${WAIT_SECONDS} s"
}
keys() { "${TMUX_CMD[@]}" send-keys -t demo "$@"; }
# The terminal is as it was before zarn-demo ran: the same modes, the normal screen again.
check_restored() {
    wait_for '^stty done$'
    cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
        fail "the terminal's modes changed: $(cat "$WORK/stty.before") then $(cat "$WORK/stty.after")"
    [ "$("${TMUX_CMD[@]}" display -p -t demo '#{alternate_on}')" = 0 ] || fail "still on the other screen"
    [ "$("${TMUX_CMD[@]}" display -p -t demo '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}

# A plain shell with a known prompt; zarn-demo runs in it as a command, between two stty -g.
"${TMUX_CMD[@]}" new-session -d -s demo -x 120 -y 40 "env PS1='test\$ ' /bin/sh -i" || fail "no tmux session"
wait_for '^test\$'
start() {
    keys "cd '$WORK' && stty -g >stty.before && ulimit -c 0; sh -c 'echo \$\$ >pid; exec \"\$0\" \"\$@\"' '$PROGRAM' --terminal --module '$MODULE' --project-dir '$WORK/project' $* 2>stderr; echo \"exit=\$?\"; stty -g >stty.after; echo stty done" Enter
    wait_for '^\| INPUT1_METER '
}

case "$CASE" in
    meters-move-and-quit)
        start
        wait_for 'zarn-demo: the data manager control'
        wait_for 'q quit'
        wait_meters_move
        keys q
        wait_for '^exit=0$'
        screen | grep -q '^zarn-demo: you left after' || fail "no line of how it ended"
        check_restored
        ;;
    question-retry-and-cancel)
        start
        keys 1
        wait_for 'The processor is not responding'
        wait_for 'Retry \(r\)'
        # The fault keys work under the box: the processor answers again, Retry reads on.
        keys 1
        wait_for 'fault: none'
        keys r
        wait_gone 'The processor is not responding'
        wait_meters_move
        keys 1
        wait_for 'The processor is not responding'
        keys c
        wait_for '^exit=0$'
        screen | grep -q '^zarn-demo: the control closed the host' || fail "not closed by the control"
        check_restored
        ;;
    ctrl-c)
        start
        keys C-c
        wait_for '^exit=130$'
        screen | grep -q '^zarn-demo: ended by INT' || fail "no line of the signal"
        check_restored
        ;;
    ending-signals)
        # Each signal that ends the process, sent from outside (SIGQUIT from the keyboard as
        # Ctrl-\): the terminal put back, the line of how it ended, status 128 + the signal, and
        # the error log written out at the end, to the control's last line.
        for signal in TERM HUP QUIT USR1 USR2 ALRM; do
            keys clear Enter
            wait_gone '^exit='
            rm -f "$ZARN_ERROR_LOG"
            start
            wait_meters_move
            if [ "$signal" = QUIT ]; then
                keys 'C-\'  # as the user sends it
            else
                kill -"$signal" "$(cat "$WORK/pid")" || fail "no process to signal"
            fi
            wait_for "^exit=$((128 + $(kill -l "$signal")))\$"
            screen | grep -q "^zarn-demo: ended by $signal after" || fail "no line of SIG$signal"
            check_restored
            tail -1 "$ZARN_ERROR_LOG" | grep -q 'CZARN_DataManagerCtrl::~CZARN_DataManagerCtrl$' ||
                fail "after SIG$signal the log does not end with the control's end"
        done
        ;;
    fatal-signal)
        start
        kill -SEGV "$(cat "$WORK/pid")" || fail "no process to signal"
        # The signal goes on to the handler there was: under the sanitizers theirs, which reports
        # the fault and aborts (AddressSanitizer) or exits with its status 66 (ThreadSanitizer).
        if [ "${ZARN_SANITIZED:-0}" = 1 ]; then
            wait_for '^exit=(134|139|66)$'
        else
            wait_for '^exit=139$'
        fi
        check_restored
        ;;
    resize)
        start
        "${TMUX_CMD[@]}" resize-window -t demo -x 100 -y 30 || fail "cannot resize the window"
        # The statistics panel spans the screen: its bottom line is as wide as the new screen.
        wait_for "^\+-{98}\+$"
        wait_for '^\| INPUT1_METER '
        keys q
        wait_for '^exit=0$'
        check_restored
        ;;
    debug-description)
        start --debug
        wait_for 'g/G next/previous group'
        keys g
        wait_for '\|INPUT1_METER +\|'
        keys c
        wait_for 'Physical Upper'
        # From OK along the tab stops to "Physical Upper"; a wrong number there brings the dialog's
        # complaint as a box over it, from inside the dialog's own loop.
        keys Tab Tab Tab
        wait_for 'Physical Upper +\{255 +\}'
        keys x Tab
        wait_for 'Please enter an integer'
        keys Enter
        wait_gone 'Please enter an integer'
        wait_for 'Physical Upper +\{x +\}'
        keys 9 Enter
        wait_for 'went to the display manager and to DEBUG/INPUT1_METER.desc'
        [ -s "$WORK/project/DEBUG/INPUT1_METER.desc" ] || fail "no description file in the project folder"
        grep -q 'INPUT1_METER' "$WORK/project/DEBUG/INPUT1_METER.desc" || fail "the description names no variable"
        grep -q 'PHYSICAL;0.0;9.0' "$WORK/project/DEBUG/INPUT1_METER.desc" || fail "the typed number is not in it"
        keys q
        wait_for '^exit=0$'
        check_restored
        ;;
    small-screen)
        # 80 by 24: no room for the viewer's panel, and the configuration dialog is twice as wide
        # as the screen. The viewer comes over the screen with v; the dialog follows the focus to
        # Cancel at its right end, PgUp scrolls it away by hand, the next Tab and Shift-Tab bring
        # it back.
        "${TMUX_CMD[@]}" resize-window -t demo -x 80 -y 24 || fail "cannot resize the window"
        start --debug
        wait_for 'g/G next/previous group'
        keys v
        wait_for 'Viewer over the screen'
        keys g
        wait_for '\|INPUT1_METER +\|'
        keys c
        wait_for '\{ +>OK< +\}'
        keys Tab
        wait_for '\{ +>Cancel< +\}'
        keys PPage
        wait_gone '>Cancel<'
        keys Tab BTab
        wait_for '\{ +>Cancel< +\}'
        keys Escape
        wait_for 'Configuration of INPUT1_METER cancelled'
        keys v
        wait_for '^\| INPUT1_METER '
        keys q
        wait_for '^exit=0$'
        check_restored
        ;;
    *)
        echo "unknown case $CASE" >&2
        exit 2
        ;;
esac
echo "PASS ($CASE)"
