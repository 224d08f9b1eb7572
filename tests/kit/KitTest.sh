#!/usr/bin/env bash
# The installed kit as a host author meets it: the build installed to a temporary prefix, that
# prefix copied to a temporary folder outside the source and build trees and the first one removed,
# so nothing can be found where it was built or installed; then everything run from the copy alone,
# in an environment scrubbed of all but PATH and HOME (no LD_LIBRARY_PATH, no CMAKE_PREFIX_PATH, no
# PKG_CONFIG_PATH) and, where a mount namespace can be made, with the build tree's library folder
# hidden. The build tree is only read. One case per call, each with a folder of its own
# under WORK/cases for what it writes:
#   KitTest.sh CASE BUILD SOURCE WORK
# CASE: install      cmake --install BUILD to WORK/installed, copied to a new temporary folder
#                    whose name WORK/copy-folder keeps (the fixture); the one made by an earlier
#                    run goes first
#       remove       removes that temporary folder (the fixture's end)
#       layout       the files, exactly the public headers, run paths of $ORIGIN forms only, every
#                    project library resolved inside the prefix, no build or source path in a
#                    text file
#       tools        zarn-regsvr, zarn-oleview and zarn-demo run from the prefix
#       cpp-build    examples/hosts/cpp (the installed copy) configured and built against the
#                    prefix alone with find_package
#       cpp-run      that host under valgrind, registering the module itself; then, with the
#                    module registered by the prefix's zarn-regsvr, with --no-register: the output
#                    of both is EXPECTED
#       cpp-unregistered  that host with nothing registered (--no-register): the documented
#                    error, status 1
#       pkg-config   pkg-config's flags of the prefix, and the same host built with them alone:
#                    it prints EXPECTED
#       c-build      examples/hosts/c (a copy of the installed folder) built with CMake and with
#                    its Makefile, pkg-config finding the prefix by PKG_CONFIG_PATH
#       c-run        both builds under valgrind print EXPECTED; with nothing registered, the
#                    documented error
# Settings (environment): KIT_CMAKE, KIT_CC, KIT_CXX, KIT_GENERATOR, KIT_MAKE_PROGRAM,
# KIT_VALGRIND, KIT_PUBLIC_HEADERS (the file listing ZARN_PUBLIC_HEADERS), KIT_EXPECTED (what
# both example hosts print).
set -u
CASE=$1 BUILD=$2 SOURCE=$3 WORK=$4
COPY_FOLDER=$(cat "$WORK/copy-folder" 2>/dev/null)
PREFIX="$COPY_FOLDER/prefix"
HOST_BUILD="$COPY_FOLDER/cpp-host-build"
C_HOST_SOURCE="$COPY_FOLDER/c-host-source"
C_HOST_BUILD="$COPY_FOLDER/c-host-build"
CASE_DIR="$WORK/cases/$CASE"
WAIT_SECONDS=120

fail() {
    echo "FAIL ($CASE): $*" >&2
    for file in "$CASE_DIR"/out "$CASE_DIR"/err; do
        [ -s "$file" ] && { echo "---- ${file##*/}:" >&2; head -c 20000 "$file" >&2; }
    done
    exit 1
}
# Where the script may make a mount namespace of its own (as root), every command it runs from
# the copy sees an empty folder over the build tree's library folder (BUILD/lib), as if the build
# tree had lost it; the build tree itself is left as it is for the tests running beside these.
# Elsewhere the folder stays visible, and the layout case's checks (run paths of $ORIGIN forms
# only, every library resolved inside the prefix) stand in for it.
HIDE_BUILD_LIBRARIES=()
if [ -d "$BUILD/lib" ] && unshare -m --propagation private true 2>/dev/null; then
    # shellcheck disable=SC2016
    HIDE_BUILD_LIBRARIES=(unshare -m --propagation private
        sh -c 'mount -t tmpfs -o ro,size=4k zarn-kit-hidden "$0" && exec "$@"' "$BUILD/lib")
fi
# Runs a command in the scrubbed environment, bounded in time, in the case's folder; its status in
# $status, its output in out and err. Words before the command of the form NAME=VALUE are added
# to the environment.
scrubbed() {
    local settings=()
    while [[ "$1" == *=* ]]; do
        settings+=("$1")
        shift
    done
    (cd "$CASE_DIR" && exec "${HIDE_BUILD_LIBRARIES[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin \
        HOME="$CASE_DIR/home" LC_ALL=C.UTF-8 "${settings[@]}" timeout -k 5 "$WAIT_SECONDS" "$@") \
        >"$CASE_DIR/out" 2>"$CASE_DIR/err"
    status=$?
    [ "$status" = 124 ] && fail "$* did not end in ${WAIT_SECONDS} s"
}
expect_status() { [ "$status" = "$1" ] || fail "$2: exit status $status, expected $1"; }
expect_out() { grep -Eq -- "$1" "$CASE_DIR/out" || fail "no line matching \"$1\" on standard output"; }
expect_err() { grep -Eq -- "$1" "$CASE_DIR/err" || fail "no line matching \"$1\" on standard error"; }
expect_expected_output() {
    diff -u "$KIT_EXPECTED" "$CASE_DIR/out" >"$CASE_DIR/diff" ||
        fail "$1: the output is not the expected one:$(printf '\n')$(cat "$CASE_DIR/diff")"
}
# The host under valgrind with a registry and an error log of the case's own; a valgrind error or
# a leak gives status 99.
run_under_valgrind() {
    scrubbed ZARN_REGISTRY="$CASE_DIR/registry.db" ZARN_ERROR_LOG="$CASE_DIR/error.log" \
        "$KIT_VALGRIND" --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --track-origins=yes --suppressions="$SOURCE/tests/support/valgrind.supp" "$@"
}
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

rm -rf "$CASE_DIR"
mkdir -p "$CASE_DIR/home"
# Only a folder this script made is ever removed.
remove_copy_folder() {
    if [ -n "$COPY_FOLDER" ] && [ -f "$COPY_FOLDER/.zarn-kit-test" ]; then rm -rf "$COPY_FOLDER"; fi
    rm -f "$WORK/copy-folder"
}
case "$CASE" in
    install | remove) ;;
    *) [ -d "$PREFIX/lib" ] || fail "no installed prefix (the Kit.InstallsToAPrefixAndIsCopiedAway case makes it)" ;;
esac

case "$CASE" in
    install)
        remove_copy_folder
        rm -rf "$WORK/installed"
        "$KIT_CMAKE" --install "$BUILD" --prefix "$WORK/installed" >"$CASE_DIR/out" 2>"$CASE_DIR/err" ||
            fail "cmake --install $BUILD failed"
        COPY_FOLDER=$(realpath "$(mktemp -d -t zarn-kit.XXXXXXXX)") || fail "no temporary folder"
        touch "$COPY_FOLDER/.zarn-kit-test"
        echo "$COPY_FOLDER" >"$WORK/copy-folder"
        case "$COPY_FOLDER/" in "$SOURCE"/* | "$BUILD"/*) fail "the temporary folder $COPY_FOLDER lies in the source tree" ;; esac
        cp -a "$WORK/installed" "$COPY_FOLDER/prefix" || fail "cannot copy the prefix"
        rm -rf "$WORK/installed"
        ;;

    remove) remove_copy_folder ;;

    layout)
        cd "$PREFIX" || fail "no prefix"
        for file in bin/zarn-demo bin/zarn-regsvr bin/zarn-oleview lib/zarn/ZARN_DataManager.OCX \
            lib/libzarn_platform.so lib/libzarn_platform.so.1 lib/libzarn_outside.so lib/libzarn_outside.so.1 \
            lib/cmake/ZarnDataManager/ZarnDataManagerConfig.cmake \
            lib/cmake/ZarnDataManager/ZarnDataManagerConfigVersion.cmake \
            lib/pkgconfig/zarn-platform.pc lib/pkgconfig/zarn-outside.pc \
            share/zarn/examples/description.csv share/zarn/examples/memory.csv \
            share/zarn/examples/Templates/LevelMeter.desc share/zarn/examples/project/README.md \
            share/doc/zarn/README.md share/doc/zarn/docs/host.md share/doc/zarn/examples/hosts/cpp/CMakeLists.txt \
            share/doc/zarn/examples/hosts/c/zarn_c_host.c share/doc/zarn/examples/hosts/c/Makefile \
            share/doc/zarn/examples/hosts/README.md share/doc/zarn/examples/hosts/expected-output.txt \
            include/zarn/zarn/zarn_com.h include/zarn/zarn/zarn_tools.h; do
            [ -e "$file" ] || fail "$file is not installed"
        done
        # The SONAMEs carry the major version; the unversioned names are links for linking.
        [ "$(readlink lib/libzarn_platform.so)" = libzarn_platform.so.1 ] || fail "lib/libzarn_platform.so links elsewhere"
        readelf -d lib/libzarn_platform.so.1 | grep -q 'SONAME.*\[libzarn_platform.so.1\]' ||
            fail "libzarn_platform.so.1 has another SONAME"
        # The include root holds exactly the public headers.
        (cd include/zarn && find . -type f | sed 's|^\./||' | sort) >"$CASE_DIR/installed-headers"
        sort "$KIT_PUBLIC_HEADERS" >"$CASE_DIR/public-headers"
        diff -u "$CASE_DIR/public-headers" "$CASE_DIR/installed-headers" >"$CASE_DIR/diff" ||
            fail "include/zarn is not exactly ZARN_PUBLIC_HEADERS:$(printf '\n')$(cat "$CASE_DIR/diff")"
        find . -path '*/detail/*' | grep -q . && fail "an internal (detail/) file is installed"
        # Every binary's run path is of $ORIGIN forms only, and the loader finds every library of
        # the project inside the prefix.
        elves=0
        while IFS= read -r file; do
            is_elf "$file" || continue
            elves=$((elves + 1))
            runpath=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
            if [ -n "$runpath" ]; then
                IFS=: read -r -a entries <<<"$runpath:"
                for entry in "${entries[@]}"; do
                    [[ "$entry" == '$ORIGIN' || "$entry" == '$ORIGIN/'* ]] ||
                        fail "$file: run path \"$runpath\" has an entry that is not relative to \$ORIGIN"
                done
            fi
            env -i ldd "$file" >"$CASE_DIR/ldd" 2>&1 || fail "ldd $file failed: $(cat "$CASE_DIR/ldd")"
            grep -q 'not found' "$CASE_DIR/ldd" && fail "$file: $(grep 'not found' "$CASE_DIR/ldd")"
            while read -r name _ path _; do
                [ "${path#"$PREFIX"/}" != "$path" ] || fail "$file: $name is found at $path, outside the prefix"
            done < <(grep 'libzarn_' "$CASE_DIR/ldd")
        done < <(find bin lib -type f)
        [ "$elves" -eq 6 ] || fail "$elves ELF files installed, expected 6 (three programs, two libraries, the module)"
        # No file that hosts read names where the kit was built or its sources lie.
        grep -rIlF -e "$BUILD" -e "$SOURCE" lib/cmake lib/pkgconfig share >"$CASE_DIR/named" &&
            fail "these files name the build or source tree: $(cat "$CASE_DIR/named")"
        ;;

    tools)
        if [ ${#HIDE_BUILD_LIBRARIES[@]} -gt 0 ]; then
            scrubbed ls -A "$BUILD/lib"
            expect_status 0 "listing the hidden library folder"
            [ -s "$CASE_DIR/out" ] && fail "the build tree's library folder is not hidden: $(head -3 "$CASE_DIR/out")"
        else
            echo "note: no mount namespace here; the build tree's library folder stays visible"
        fi
        module="$PREFIX/lib/zarn/ZARN_DataManager.OCX"
        scrubbed "$PREFIX/bin/zarn-regsvr" --registry "$CASE_DIR/registry.db" "$module"
        expect_status 0 zarn-regsvr
        expect_out "DllRegisterServer in $module succeeded"
        scrubbed "$PREFIX/bin/zarn-oleview" --typelib-only "$module"
        expect_status 0 zarn-oleview
        expect_out "^library ZARN_DATAMANAGERLib"
        # The demo host finds the module and the examples beside it in the prefix.
        scrubbed ZARN_ERROR_LOG="$CASE_DIR/error.log" "$PREFIX/bin/zarn-demo" --headless --simulated-time --seconds 2 \
            --registry "$CASE_DIR/demo-registry.db"
        expect_status 0 zarn-demo
        expect_out "^module path=$module registration=registered$"
        expect_out "^description path=$PREFIX/share/zarn/examples/description.csv groups=4 variables=32$"
        ;;

    cpp-build)
        rm -rf "$HOST_BUILD"
        generator=(-G "$KIT_GENERATOR")
        [ -n "${KIT_MAKE_PROGRAM:-}" ] && generator+=("-DCMAKE_MAKE_PROGRAM=$KIT_MAKE_PROGRAM")
        scrubbed "$KIT_CMAKE" "${generator[@]}" -S "$PREFIX/share/doc/zarn/examples/hosts/cpp" -B "$HOST_BUILD" \
            -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CXX_COMPILER="$KIT_CXX" \
            "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Wshadow -Werror"
        expect_status 0 "configuring the C++ example host"
        scrubbed "$KIT_CMAKE" --build "$HOST_BUILD"
        expect_status 0 "building the C++ example host"
        # It was compiled with the prefix's include root, and nothing of the source tree.
        grep -rlF "$SOURCE" "$HOST_BUILD" --include='*.ninja' --include='*.make' --include='flags.make' \
            --include='CMakeCache.txt' >"$CASE_DIR/named" && fail "the host's build names the source tree: $(cat "$CASE_DIR/named")"
        [ -x "$HOST_BUILD/zarn_cpp_host" ] || fail "no zarn_cpp_host built"
        ;;

    cpp-run)
        host="$HOST_BUILD/zarn_cpp_host"
        [ -x "$host" ] || fail "no C++ example host (the Kit.CppHostBuildsWithFindPackage case builds it)"
        run_under_valgrind "$host"
        expect_status 0 "the C++ example host under valgrind"
        expect_expected_output "the C++ example host registering the module"
        # Registered by the prefix's zarn-regsvr instead, and left alone by the host.
        scrubbed "$PREFIX/bin/zarn-regsvr" --registry "$CASE_DIR/regsvr-registry.db" -s "$PREFIX/lib/zarn/ZARN_DataManager.OCX"
        expect_status 0 zarn-regsvr
        scrubbed ZARN_REGISTRY="$CASE_DIR/regsvr-registry.db" ZARN_ERROR_LOG="$CASE_DIR/error.log" "$host" --no-register
        expect_status 0 "the C++ example host after zarn-regsvr"
        expect_expected_output "the C++ example host after zarn-regsvr"
        ;;

    cpp-unregistered)
        host="$HOST_BUILD/zarn_cpp_host"
        [ -x "$host" ] || fail "no C++ example host (the Kit.CppHostBuildsWithFindPackage case builds it)"
        run_under_valgrind "$host" --no-register
        expect_status 1 "the C++ example host with nothing registered"
        [ -s "$CASE_DIR/out" ] && fail "the host printed values without a control"
        expect_err "^zarn_cpp_host: CLSIDFromProgID: 0x800401F3 CO_E_CLASSSTRING: the ProgID is not registered, or the class text is no CLSID$"
        [ -e "$CASE_DIR/registry.db" ] && fail "looking the class up made a registry"
        ;;

    pkg-config)
        pc=(env -i PATH=/usr/bin:/bin PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" pkg-config)
        flags=$("${pc[@]}" --cflags --libs zarn-outside) || fail "pkg-config --cflags --libs zarn-outside failed"
        cflags=$("${pc[@]}" --cflags zarn-outside) libs=$("${pc[@]}" --libs zarn-outside)
        read -r -a words <<<"$flags"
        includes=() names=()
        for word in "${words[@]}"; do
            case "$word" in
                -I*) includes+=("$(realpath "${word#-I}")") ;;
                -l*) names+=("$word") ;;
            esac
        done
        [ "${includes[*]}" = "$PREFIX/include/zarn" ] || fail "pkg-config gives the include root ${includes[*]}: $flags"
        [ "${names[*]}" = "-lzarn_outside -lzarn_platform" ] || fail "pkg-config gives the libraries ${names[*]}: $flags"
        [ "$("${pc[@]}" --modversion zarn-platform)" = 1.0.0 ] || fail "zarn-platform's version is not 1.0.0"
        module=$("${pc[@]}" --variable=module zarn-platform)
        [ "$(realpath "$module")" = "$PREFIX/lib/zarn/ZARN_DataManager.OCX" ] || fail "the module variable is $module"
        examples=$("${pc[@]}" --variable=examplesdir zarn-platform)
        libdir=$("${pc[@]}" --variable=libdir zarn-platform)
        # The C++ example host, built with nothing but these flags.
        sources=("$PREFIX"/share/doc/zarn/examples/hosts/cpp/*.cpp)
        # shellcheck disable=SC2086
        scrubbed "$KIT_CXX" -std=c++20 -Wall -Wextra -Werror $cflags -DZARN_HOST_MODULE="\"$module\"" \
            -DZARN_HOST_DESCRIPTION="\"$examples/description.csv\"" "${sources[@]}" $libs -Wl,-rpath,"$libdir" \
            -o "$CASE_DIR/pkg-config-host"
        expect_status 0 "building the C++ example host with pkg-config's flags"
        scrubbed ZARN_REGISTRY="$CASE_DIR/registry.db" ZARN_ERROR_LOG="$CASE_DIR/error.log" "$CASE_DIR/pkg-config-host"
        expect_status 0 "the C++ host built with pkg-config's flags"
        expect_expected_output "the C++ host built with pkg-config's flags"
        ;;

    c-build)
        # The C example host as its README builds it, from a copy of the installed folder: with
        # CMake (pkg_check_modules) and with its Makefile, PKG_CONFIG_PATH naming the prefix.
        rm -rf "$C_HOST_BUILD" "$C_HOST_SOURCE"
        cp -a "$PREFIX/share/doc/zarn/examples/hosts/c" "$C_HOST_SOURCE" || fail "cannot copy examples/hosts/c"
        generator=(-G "$KIT_GENERATOR")
        [ -n "${KIT_MAKE_PROGRAM:-}" ] && generator+=("-DCMAKE_MAKE_PROGRAM=$KIT_MAKE_PROGRAM")
        scrubbed PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" "$KIT_CMAKE" "${generator[@]}" -S "$C_HOST_SOURCE" \
            -B "$C_HOST_BUILD" -DCMAKE_C_COMPILER="$KIT_CC" "-DCMAKE_C_FLAGS=-Werror"
        expect_status 0 "configuring the C example host"
        scrubbed "$KIT_CMAKE" --build "$C_HOST_BUILD"
        expect_status 0 "building the C example host"
        [ -x "$C_HOST_BUILD/zarn_c_host" ] || fail "no zarn_c_host built by CMake"
        scrubbed PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" make -C "$C_HOST_SOURCE" CC="$KIT_CC" "CFLAGS=-O2 -g -Werror"
        expect_status 0 "building the C example host with its Makefile"
        [ -x "$C_HOST_SOURCE/zarn_c_host" ] || fail "no zarn_c_host built by make"
        ;;

    c-run)
        [ -x "$C_HOST_BUILD/zarn_c_host" ] || fail "no C example host (the Kit.CHostBuildsWithPkgConfig case builds it)"
        # Each build with the kit's module and description as its defaults.
        for host in "$C_HOST_BUILD/zarn_c_host" "$C_HOST_SOURCE/zarn_c_host"; do
            run_under_valgrind "$host"
            expect_status 0 "$host under valgrind"
            expect_expected_output "$host"
            rm -f "$CASE_DIR/registry.db"
        done
        run_under_valgrind "$C_HOST_BUILD/zarn_c_host" --no-register
        expect_status 1 "the C example host with nothing registered"
        expect_err "^zarn_c_host: CLSIDFromProgID: 0x800401F3 CO_E_CLASSSTRING: the ProgID is not registered, or the class text is no CLSID$"
        ;;

    *) echo "unknown case $CASE" >&2; exit 2 ;;
esac
echo "PASS ($CASE)"
