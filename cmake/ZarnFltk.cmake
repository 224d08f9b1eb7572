# FLTK 1.3 and the X libraries under it, for the FLTK renderer (platform/render/fltk/). The whole
# build works without them: ZARN_FLTK=AUTO (the default) builds the renderer and its tests when
# they are found, ON requires them, OFF leaves them out even when they are there. Debian's
# libfltk1.3-dev ships a CMake package whose targets name the X libraries by a multiarch folder it
# leaves unset, so the library and its header are found here directly; libfltk.so brings the X
# libraries it needs itself, and the renderer links libX11 for the calls it makes of its own.
# Sets ZARN_HAVE_FLTK and, when it is ON, the target zarn_fltk_system.
set(ZARN_FLTK AUTO CACHE STRING "Build the FLTK renderer: AUTO (when FLTK 1.3 and X11 are found), ON or OFF")
set_property(CACHE ZARN_FLTK PROPERTY STRINGS AUTO ON OFF)
set(ZARN_HAVE_FLTK OFF)
if(NOT ZARN_FLTK STREQUAL "OFF")
  find_path(ZARN_FLTK_INCLUDE_DIR FL/Fl.H)
  find_library(ZARN_FLTK_LIBRARY NAMES fltk)
  find_package(X11 QUIET)
  set(ZARN_FLTK_VERSION "")
  if(ZARN_FLTK_INCLUDE_DIR AND EXISTS ${ZARN_FLTK_INCLUDE_DIR}/FL/Enumerations.H)
    file(STRINGS ${ZARN_FLTK_INCLUDE_DIR}/FL/Enumerations.H major REGEX "^#define FL_MAJOR_VERSION[ \t]+[0-9]+")
    file(STRINGS ${ZARN_FLTK_INCLUDE_DIR}/FL/Enumerations.H minor REGEX "^#define FL_MINOR_VERSION[ \t]+[0-9]+")
    string(REGEX REPLACE ".*[ \t]([0-9]+)$" "\\1" major "${major}")
    string(REGEX REPLACE ".*[ \t]([0-9]+)$" "\\1" minor "${minor}")
    set(ZARN_FLTK_VERSION "${major}.${minor}")
  endif()
  if(ZARN_FLTK_INCLUDE_DIR AND ZARN_FLTK_LIBRARY AND X11_FOUND AND ZARN_FLTK_VERSION STREQUAL "1.3")
    set(ZARN_HAVE_FLTK ON)
    add_library(zarn_fltk_system INTERFACE IMPORTED)
    target_include_directories(zarn_fltk_system SYSTEM INTERFACE ${ZARN_FLTK_INCLUDE_DIR} ${X11_INCLUDE_DIR})
    target_link_libraries(zarn_fltk_system INTERFACE ${ZARN_FLTK_LIBRARY} ${X11_X11_LIB})
    message(STATUS "FLTK renderer: FLTK ${ZARN_FLTK_VERSION} (${ZARN_FLTK_LIBRARY})")
  elseif(ZARN_FLTK STREQUAL "ON")
    message(FATAL_ERROR "ZARN_FLTK=ON, but FLTK 1.3 and X11 were not found (Debian: libfltk1.3-dev)")
  else()
    message(STATUS "FLTK renderer: not built (FLTK 1.3 with X11 not found)")
  endif()
endif()
