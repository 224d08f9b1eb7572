# Holds the public headers to their rules (cmake/ZarnPublicHeaders.cmake): a public header
# includes only public headers; every other header of platform/ and outside/ lives in a detail/
# folder, but the renderer's; the control's code, the demo host, the tools, the renderer and the
# small host of docs/host.md include only public headers of the two libraries (and the renderer's
# own, a library of its own that those programs link).
#   cmake -DSOURCE=<source root> -P PublicHeadersCheck.cmake
# Prints one line "breach: ..." per breach and fails when there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SOURCE)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<source root> -P PublicHeadersCheck.cmake")
endif()
include(${SOURCE}/cmake/ZarnPublicHeaders.cmake)

set(breaches "")
macro(breach text)
  list(APPEND breaches "${text}")
endmacro()

# The project headers a file includes by their path from the source root ("...", not <...>).
function(quoted_includes file out)
  file(STRINGS ${SOURCE}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    list(APPEND found "${included}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(header IN LISTS ZARN_PUBLIC_HEADERS)
  if(NOT EXISTS ${SOURCE}/${header})
    breach("${header} is listed as public but does not exist")
    continue()
  endif()
  if(header MATCHES "(^|/)detail/")
    breach("${header} is listed as public but lies in a detail/ folder")
  endif()
  quoted_includes(${header} included)
  foreach(other IN LISTS included)
    if(NOT other IN_LIST ZARN_PUBLIC_HEADERS)
      breach("the public header ${header} includes ${other}, which is not public")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE headers RELATIVE ${SOURCE} ${SOURCE}/platform/*.h ${SOURCE}/outside/*.h)
foreach(header IN LISTS headers)
  if(NOT header IN_LIST ZARN_PUBLIC_HEADERS AND NOT header MATCHES "(^|/)detail/"
     AND NOT header MATCHES "^platform/render/")
    breach("${header} is neither public (cmake/ZarnPublicHeaders.cmake) nor in a detail/ folder")
  endif()
endforeach()

set(users "")
foreach(folder IN ITEMS control store description reading ui host tools platform/render)
  file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp
       ${SOURCE}/${folder}/*.c)
  list(APPEND users ${found})
endforeach()
if(EXISTS ${SOURCE}/tests/endtoend/MinimalHost.cpp)
  list(APPEND users tests/endtoend/MinimalHost.cpp)
endif()
foreach(file IN LISTS users)
  quoted_includes(${file} included)
  foreach(other IN LISTS included)
    if(other MATCHES "^(platform|outside)/" AND NOT other MATCHES "^platform/render/"
       AND NOT other IN_LIST ZARN_PUBLIC_HEADERS)
      breach("${file} includes ${other}, which is not public")
    endif()
  endforeach()
endforeach()

if(breaches)
  foreach(text IN LISTS breaches)
    message("breach: ${text}")
  endforeach()
  list(LENGTH breaches count)
  message(FATAL_ERROR "Breaches of the public headers' rules: ${count}")
endif()
list(LENGTH ZARN_PUBLIC_HEADERS count)
list(LENGTH users user_count)
message(STATUS "${count} public headers hold to their rules; ${user_count} files of the module, the hosts and the renderer include no other")
