#!/usr/bin/env bash
# Screenshots of the demo host's window front end for the docs: the main window, the variable
# viewer and the configuration dialog, taken with ImageMagick's import under a virtual X display
# (Xvfb) of their own, the run driven with xdotool as the window front end's test drives it (its
# test mode, ZARN_DEMO_GUI_TRACE, says where its widgets are). Every wait is bounded.
#   demo_screenshots.sh ZARN_DEMO MODULE OUTPUT_FOLDER
set -euo pipefail
DEMO=$1 MODULE=$2 OUT=$3
WAIT_SECONDS=${ZARN_SCREENSHOT_WAIT:-30}
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null || { echo "screenshots: $program is missing (./dm deps installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid="" demo_pid=""
# Every step runs whatever the one before gave: the status of a process ended by its kill is not
# zero, and under set -e it would leave the display server running.
cleanup() {
    set +e
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "screenshots: $*" >&2
    [ -s "$work/stderr" ] && { echo "---- zarn-demo's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

# Xvfb picks a free display and names it on the descriptor given, once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 3>"$work/display" &
xvfb_pid=$!
for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    [ -s "$work/display" ] && grep -q . "$work/display" && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/project" "$OUT"
ZARN_DEMO_GUI_TRACE="$work/trace" ZARN_ERROR_LOG="$work/error.log" \
    "$DEMO" --gui --debug --module "$MODULE" --registry "$work/registry.db" --project-dir "$work/project" \
    </dev/null >"$work/stdout" 2>"$work/stderr" &
demo_pid=$!

# The last listing of the control's windows.
windows() { awk '/^windows$/{block=""; on=1; next} /^end-windows$/{on=0; last=block} on{block=block $0 "\n"} END{printf "%s", last}' "$work/trace" 2>/dev/null; }
# A view's rectangle in a dialog window: "x y w h".
view() { windows | awk -v w="window dialog \"$1\"" -v id="$2" 'index($0, w)==1{on=1; next} /^window /{on=0} on && $1=="view" && $2==id {print $3, $4, $5, $6; exit}'; }
view_text() { windows | awk -v w="window dialog \"$1\"" -v id="$2" 'index($0, w)==1{on=1; next} /^window /{on=0} on && $1=="view" && $2==id {$1=$2=$3=$4=$5=$6=""; print; exit}'; }
wait_until() {
    local what=$1 i
    shift
    for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
        "$@" && return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "zarn-demo ended while waiting for $what"
        sleep 0.1
    done
    fail "no $what after ${WAIT_SECONDS} s"
}
trace_longer_than() { [ "$(wc -l <"$work/trace")" -gt "$1" ]; }
has_view() { [ -n "$(view "$1" "$2")" ]; }
view_shows() { view_text "$1" "$2" | grep -Fq -- "$3"; }
click() {
    xdotool windowraise "$1"
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}
shoot() {
    xdotool windowraise "$1"
    # The window is drawn once the loop has run out of work after the raise: the next trace line.
    local lines
    lines=$(wc -l <"$work/trace")
    wait_until "a frame after raising $2" trace_longer_than $((lines + 1))
    import -window "$1" "$OUT/$2"
    echo "screenshots: $OUT/$2"
}

wait_until "the viewer" has_view Variable 201
wait_until "the main window" grep -q '^widget fault-none ' "$work/trace"
main=$(xdotool search --name '^zarn-demo: the data manager control')
viewer=$(xdotool search --name '^Variable$')

# The viewer on the preset: the drop-down's arrow, then its third entry ("Preset").
read -r x y w _ < <(view Variable 202)
click "$viewer" $((x + w - 8)) $((y + 10))
wait_until "the drop-down" view_shows Variable 202 '\n Preset'
click "$viewer" $((x + 30)) $((y + 21 + 1 + 2 * 13 + 6))
wait_until "the preset in the viewer" view_shows Variable 201 'INPUT1_GAIN|'
# The meters have moved and their peaks show after a few seconds.
wait_until "three seconds of reads" grep -q '^state reads=6[0-9] ' "$work/trace"
shoot "$main" main-window.png
shoot "$viewer" viewer.png

# The configuration dialog of the second row (INPUT2_GAIN).
read -r x y _ _ < <(view Variable 201)
click "$viewer" $((x + 40)) $((y + 2 + 13 + 13 + 6)) 3
wait_until "the configuration dialog" has_view "Control configuration" 206
configuration=$(xdotool search --name '^Control configuration$')
shoot "$configuration" configuration-dialog.png
