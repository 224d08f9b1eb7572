#!/usr/bin/env bash
# The Debian package that ./dm package builds, checked against the install it packs: its file list
# (dpkg-deb -c) is exactly what `cmake --install BUILD --prefix /usr` puts down, with the headers of
# the include root and no internal one; its dependencies are declared; its maintainer scripts do
# nothing but refresh the loader's cache (installing registers nothing); and the unpacked tools
# register and read the unpacked module.
#   DebianPackageCheck.sh DEB BUILD WORK
set -u
DEB=$1 BUILD=$2 WORK=$3

fail() {
    echo "FAIL (Debian package): $*" >&2
    exit 1
}

rm -rf "$WORK"
mkdir -p "$WORK"
[ -f "$DEB" ] || fail "no package $DEB"

# What the package holds: regular files and links, by their installed paths.
dpkg-deb -c "$DEB" >"$WORK/contents" || fail "dpkg-deb -c $DEB failed"
awk '$1 ~ /^[-l]/ { path = $6; sub(/^\./, "", path); print path }' "$WORK/contents" | sort >"$WORK/packaged"
# What an install under /usr puts down.
DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install $BUILD failed: $(cat "$WORK/install.log")"
(cd "$WORK/root" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort) >"$WORK/installed"
[ -s "$WORK/installed" ] || fail "the install put nothing down"
diff -u "$WORK/installed" "$WORK/packaged" >"$WORK/diff" ||
    fail "the package's files are not the install's:$(printf '\n')$(cat "$WORK/diff")"

for path in /usr/bin/zarn-demo /usr/bin/zarn-regsvr /usr/bin/zarn-oleview /usr/lib/zarn/ZARN_DataManager.OCX \
    /usr/lib/libzarn_platform.so.1 /usr/lib/libzarn_outside.so.1 /usr/include/zarn/platform/com/ComRuntime.h \
    /usr/lib/cmake/ZarnDataManager/ZarnDataManagerConfig.cmake /usr/lib/pkgconfig/zarn-platform.pc \
    /usr/include/zarn/zarn/zarn_com.h /usr/include/zarn/zarn/zarn_tools.h /usr/share/zarn/examples/description.csv \
    /usr/share/doc/zarn/README.md /usr/share/doc/zarn/examples/hosts/c/zarn_c_host.c \
    /usr/share/doc/zarn/examples/hosts/cpp/zarn_cpp_host.cpp; do
    grep -qxF "$path" "$WORK/packaged" || fail "the package has no $path"
done
grep -q '/detail/' "$WORK/packaged" && fail "the package holds an internal header: $(grep '/detail/' "$WORK/packaged")"

# Declared dependencies, found from what the binaries need.
depends=$(dpkg-deb -f "$DEB" Depends)
for package in libc6 libstdc++6 libsqlite3-0; do
    [[ ",$depends," == *", $package "* || ",$depends," == *",$package "* ]] ||
        fail "the package does not depend on $package: Depends: $depends"
done

# The maintainer scripts, if any, only run ldconfig: nothing is registered at install.
dpkg-deb -e "$DEB" "$WORK/control" || fail "dpkg-deb -e failed"
for script in preinst postinst prerm postrm; do
    [ -e "$WORK/control/$script" ] || continue
    grep -vE '^(#!/bin/sh|set -e|if \[ "\$1" = "(configure|remove)" \]; then|[[:space:]]*ldconfig|fi|)$' \
        "$WORK/control/$script" >"$WORK/commands" && fail "$script does more than run ldconfig: $(cat "$WORK/commands")"
done

# The unpacked files work where they are: the module registers into a registry of this check and
# its type library reads.
dpkg-deb -x "$DEB" "$WORK/unpacked" || fail "dpkg-deb -x failed"
module="$WORK/unpacked/usr/lib/zarn/ZARN_DataManager.OCX"
env -i PATH=/usr/bin:/bin HOME="$WORK" ZARN_ERROR_LOG="$WORK/error.log" \
    "$WORK/unpacked/usr/bin/zarn-regsvr" --registry "$WORK/registry.db" "$module" >"$WORK/regsvr.out" 2>&1 ||
    fail "the unpacked zarn-regsvr did not register the unpacked module: $(cat "$WORK/regsvr.out")"
env -i PATH=/usr/bin:/bin HOME="$WORK" ZARN_ERROR_LOG="$WORK/error.log" \
    "$WORK/unpacked/usr/bin/zarn-oleview" --typelib-only "$module" >"$WORK/oleview.out" 2>&1 ||
    fail "the unpacked zarn-oleview did not read the unpacked module: $(cat "$WORK/oleview.out")"
grep -q '^library ZARN_DATAMANAGERLib' "$WORK/oleview.out" || fail "no type library listed: $(cat "$WORK/oleview.out")"

echo "dm: $(basename "$DEB"): $(wc -l <"$WORK/packaged") files, as installed; Depends: $depends"
