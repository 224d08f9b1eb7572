#!/bin/sh
# Fails when a binary that hosts load (the platform library, the components' library, the module)
# holds or needs code of a library kept out of them: the tests' support, the text renderer, the
# demo host and its terminal front end. A global symbol that one of those static libraries defines
# (code or data) is theirs alone, so it must appear in no shipped binary's dynamic symbols,
# defined or needed.
#   ShippedLibrariesCheck.sh <nm> <shipped binary>... -- <kept-out static library>...
set -eu
nm=$1
shift
shipped=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    shipped="$shipped $1"
    shift
done
[ "$#" -gt 1 ] || { echo "usage: $0 <nm> <shipped binary>... -- <static library>..." >&2; exit 2; }
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$nm" --defined-only -g "$@" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/kept-out"
[ -s "$work/kept-out" ] || { echo "no symbols found in the kept-out libraries: $*" >&2; exit 2; }

found=0
for binary in $shipped; do
    "$nm" -D "$binary" | awk '{ print $NF }' | sort -u >"$work/shipped"
    comm -12 "$work/kept-out" "$work/shipped" >"$work/both"
    if [ -s "$work/both" ]; then
        found=1
        echo "$(basename "$binary") holds or needs code that only a kept-out library should have:"
        c++filt <"$work/both" | sed 's/^/  /'
    fi
done
[ "$found" -eq 0 ] || exit 1
echo "$(wc -l <"$work/kept-out") symbols of the kept-out libraries, none in$shipped"
