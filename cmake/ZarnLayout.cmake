# The folders of the kit, one layout for the build tree and for an install (GNUInstallDirs, so
# relative to the prefix; the defaults below):
#   bin/                          the programs: zarn-demo, zarn-regsvr, zarn-oleview (and, in the
#                                 build tree, the tests, benchmarks and fuzz targets)
#   lib/                          libzarn_platform.so.1, libzarn_outside.so.1
#   lib/zarn/                     the module ZARN_DataManager.OCX, loaded by path, never linked
#   lib/cmake/ZarnDataManager/    find_package(ZarnDataManager CONFIG)
#   lib/pkgconfig/                zarn-platform.pc, zarn-outside.pc
#   include/zarn/                 exactly ZARN_PUBLIC_HEADERS, by their paths: the one include root
#   share/zarn/examples/          the demo's description, memory image, templates and project folder
#   share/doc/zarn/               README.md, docs/, and the example hosts' sources
# Every binary finds the project's libraries relative to itself ($ORIGIN), with the same run path
# in the build tree as installed, so either tree runs from wherever it is, moved or copied,
# without LD_LIBRARY_PATH, and none names the folder it was built in. What goes into an install is
# cmake/ZarnInstall.cmake.
include(GNUInstallDirs)

set(ZARN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zarn)
set(ZARN_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/zarn)
set(ZARN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZarnDataManager)
set(ZARN_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(ZARN_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATADIR}/zarn/examples)
set(ZARN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zarn)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR})
set(ZARN_MODULE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${ZARN_INSTALL_MODULEDIR})

# The way from one folder of the layout to another, as a relative path ("" for the same folder)
# and as a run path ($ORIGIN/<way>).
function(zarn_layout_way out_way out_runpath from to)
  file(RELATIVE_PATH way /${from} /${to})
  string(REGEX REPLACE "/$" "" way "${way}")
  set(${out_way} "${way}" PARENT_SCOPE)
  if(way STREQUAL "")
    set(${out_runpath} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out_runpath} "$ORIGIN/${way}" PARENT_SCOPE)
  endif()
endfunction()
zarn_layout_way(ZARN_PROGRAM_TO_LIBRARIES ZARN_PROGRAM_RUNPATH ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR})
zarn_layout_way(ZARN_LIBRARY_TO_LIBRARIES ZARN_LIBRARY_RUNPATH ${CMAKE_INSTALL_LIBDIR} ${CMAKE_INSTALL_LIBDIR})
zarn_layout_way(ZARN_MODULE_TO_LIBRARIES ZARN_MODULE_RUNPATH ${ZARN_INSTALL_MODULEDIR} ${CMAKE_INSTALL_LIBDIR})
zarn_layout_way(ZARN_PROGRAM_TO_MODULES ZARN_PROGRAM_TO_MODULES_RUNPATH ${CMAKE_INSTALL_BINDIR} ${ZARN_INSTALL_MODULEDIR})
zarn_layout_way(ZARN_PROGRAM_TO_EXAMPLES ZARN_PROGRAM_TO_EXAMPLES_RUNPATH ${CMAKE_INSTALL_BINDIR} ${ZARN_INSTALL_EXAMPLESDIR})

# Binaries that are not installed (tests, benchmarks, test modules) get their run paths from what
# they link, in $ORIGIN form. The installed ones are built with their installed run path
# (zarn_installed_runpath), so that an install copies them unchanged: a run path rewritten at
# install would need room kept in the built file, which CMake keeps as empty entries, and the
# loader reads an empty entry as the current folder.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
function(zarn_installed_runpath target runpath)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${runpath}")
endfunction()
