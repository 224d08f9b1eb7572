#!/bin/sh
# Fails when a binary that hosts load (the platform library, the components' library, the module)
# holds or needs code of a library kept out of them: the tests' support, the renderers, the demo
# host and its terminal front end, and the system libraries only a renderer uses (FLTK). A global
# symbol that one of those static libraries defines (code or data), or that one of those shared
# libraries exports, is theirs alone, so it must appear in no shipped binary's dynamic symbols,
# defined or needed; nor may a shipped binary name such a shared library among those it needs.
#   ShippedLibrariesCheck.sh <nm> <shipped binary>... -- <kept-out static library>...
#                            [--shared <kept-out shared library>...]
set -eu
nm=$1
shift
shipped=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    shipped="$shipped $1"
    shift
done
[ "$#" -gt 1 ] || { echo "usage: $0 <nm> <shipped binary>... -- <static library>... [--shared <library>...]" >&2; exit 2; }
shift
statics=""
while [ "$#" -gt 0 ] && [ "$1" != "--shared" ]; do
    statics="$statics $1"
    shift
done
[ "$#" -gt 0 ] && shift
shared="$*"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2086
"$nm" --defined-only -g $statics | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/kept-out"
[ -s "$work/kept-out" ] || { echo "no symbols found in the kept-out libraries:$statics" >&2; exit 2; }
sonames=""
for library in $shared; do
    "$nm" -D --defined-only "$library" | awk 'NF == 3 && $2 ~ /^[TDBRVW]$/ { print $3 }' >>"$work/kept-out"
    soname=$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')
    sonames="$sonames ${soname:-$(basename "$library")}"
done
sort -u -o "$work/kept-out" "$work/kept-out"

found=0
for binary in $shipped; do
    "$nm" -D "$binary" | awk '{ print $NF }' | sort -u >"$work/shipped"
    comm -12 "$work/kept-out" "$work/shipped" >"$work/both"
    if [ -s "$work/both" ]; then
        found=1
        echo "$(basename "$binary") holds or needs code that only a kept-out library should have:"
        c++filt <"$work/both" | sed 's/^/  /'
    fi
    for soname in $sonames; do
        if readelf -d "$binary" | grep -q "Shared library: \[$soname\]"; then
            found=1
            echo "$(basename "$binary") needs $soname, which only a kept-out library may need"
        fi
    done
done
[ "$found" -eq 0 ] || exit 1
echo "$(wc -l <"$work/kept-out") symbols of the kept-out libraries, none in$shipped"
