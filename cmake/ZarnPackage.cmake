# The Debian package (./dm package): the whole install (cmake/ZarnInstall.cmake) under /usr, as one
# package of the run-time, the tools, the headers and the examples, stripped of debug information.
# Installing it registers nothing: its only maintainer scripts are CPack's ldconfig calls for the
# libraries in /usr/lib, and a user registers the module afterwards with
# zarn-regsvr /usr/lib/zarn/ZARN_DataManager.OCX (docs/host.md).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn-datamanager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZARN_DataManager developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "in-process data-manager control for hosts of a signal processor")
set(CPACK_PACKAGE_DESCRIPTION
  "The module ZARN_DataManager.OCX, its platform and companion libraries, the headers, CMake package\nand pkg-config files a host builds against, zarn-regsvr, zarn-oleview and the demo host\nzarn-demo with its examples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_STRIP_FILES ON)
# The package's dependencies come from what its binaries need (dpkg-shlibdeps, of dpkg-dev, which
# ./dm installs), its own two libraries left out; without the tool, the same packages are listed.
find_program(ZARN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZARN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libsqlite3-0, libncurses6, libtinfo6")
endif()
include(CPack)
