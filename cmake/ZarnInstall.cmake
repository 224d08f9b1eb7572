# What `cmake --install` (and the Debian package, cmake/ZarnPackage.cmake) puts where: the folders
# of cmake/ZarnLayout.cmake, each path relative to the prefix, so the tree works from any prefix.
# The CMake package and the pkg-config files find the prefix from where they lie.

install(TARGETS zarn-demo zarn-regsvr zarn-oleview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zarn_platform zarn_outside EXPORT ZarnDataManagerTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${ZARN_INSTALL_INCLUDEDIR})
install(TARGETS ZARN_DataManager LIBRARY DESTINATION ${ZARN_INSTALL_MODULEDIR})

# Exactly the public headers, each under its path from the source root, which is how they include
# each other: no internal header is there to be reached.
foreach(header IN LISTS ZARN_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZARN_INSTALL_INCLUDEDIR}/${folder})
endforeach()

install(FILES examples/description.csv examples/memory.csv DESTINATION ${ZARN_INSTALL_EXAMPLESDIR})
install(DIRECTORY examples/Templates DESTINATION ${ZARN_INSTALL_EXAMPLESDIR})
install(FILES examples/project/README.md DESTINATION ${ZARN_INSTALL_EXAMPLESDIR}/project)
install(FILES README.md DESTINATION ${ZARN_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${ZARN_INSTALL_DOCDIR}/docs)
install(DIRECTORY examples/hosts DESTINATION ${ZARN_INSTALL_DOCDIR}/examples)

# The CMake package: the imported targets Zarn::platform and Zarn::outside, the version, and the
# module's, the registering tool's and the examples' paths (cmake/ZarnDataManagerConfig.cmake.in).
include(CMakePackageConfigHelpers)
install(EXPORT ZarnDataManagerTargets NAMESPACE Zarn:: DESTINATION ${ZARN_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/ZarnDataManagerConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZarnDataManagerConfig.cmake
  INSTALL_DESTINATION ${ZARN_INSTALL_CMAKEDIR}
  PATH_VARS ZARN_INSTALL_INCLUDEDIR ZARN_INSTALL_MODULEDIR CMAKE_INSTALL_BINDIR ZARN_INSTALL_EXAMPLESDIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZarnDataManagerConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZarnDataManagerConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/ZarnDataManagerConfigVersion.cmake DESTINATION ${ZARN_INSTALL_CMAKEDIR})

# pkg-config: the prefix is found from the file's own folder (${pcfiledir}).
file(RELATIVE_PATH ZARN_PKGCONFIG_TO_PREFIX /${ZARN_INSTALL_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" ZARN_PKGCONFIG_TO_PREFIX "${ZARN_PKGCONFIG_TO_PREFIX}")
foreach(pc IN ITEMS zarn-platform zarn-outside)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${ZARN_INSTALL_PKGCONFIGDIR})
endforeach()
