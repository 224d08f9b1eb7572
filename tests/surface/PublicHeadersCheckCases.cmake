# The check of the public headers against small trees, one per case: a tree that holds to the
# rules passes, and each kind of breach fails with its line.
#   cmake -DCHECK=<PublicHeadersCheck.cmake> -DWORK=<scratch folder> -P PublicHeadersCheckCases.cmake
cmake_minimum_required(VERSION 3.25)

# A tree that holds to every rule: a public header including another, an internal one in
# detail/, a source of the folder including it, the renderer's own header, and module and host
# code that include public headers only.
function(write_sound_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/cmake/ZarnPublicHeaders.cmake
    "set(ZARN_PUBLIC_HEADERS platform/core/Types.h platform/loop/Loop.h outside/Part.h)\n")
  file(WRITE ${root}/platform/core/Types.h "#pragma once\n#include <cstdint>\n")
  file(WRITE ${root}/platform/loop/Loop.h "#pragma once\n#include \"platform/core/Types.h\"\n")
  file(WRITE ${root}/platform/loop/detail/State.h "#pragma once\n#include \"platform/loop/Loop.h\"\n")
  file(WRITE ${root}/platform/loop/Loop.cpp "#include \"platform/loop/detail/State.h\"\n")
  file(WRITE ${root}/platform/render/Renderer.h "#pragma once\n#include \"platform/loop/Loop.h\"\n")
  file(WRITE ${root}/outside/Part.h "#pragma once\n  #  include \"platform/loop/Loop.h\"\n")
  file(WRITE ${root}/control/Control.cpp "#include \"outside/Part.h\"\n#include \"control/Own.h\"\n")
  file(WRITE ${root}/host/terminal/Screen.cpp "#include \"platform/render/Renderer.h\"\n")
endfunction()

# case name | what the case writes over the sound tree (path=text, several joined by "&"; "-" for
# nothing) | the result: "pass", or the one line the check must print
set(cases
  "Sound|-|pass"
  "PublicIncludesDetail|platform/loop/Loop.h=#include \"platform/loop/detail/State.h\"|the public header platform/loop/Loop.h includes platform/loop/detail/State.h, which is not public"
  "PublicIncludesUnlisted|outside/Part.h=#include \"outside/Hidden.h\"&outside/detail/Hidden.h=|the public header outside/Part.h includes outside/Hidden.h, which is not public"
  "HeaderNeitherPublicNorDetail|platform/core/Loose.h=#pragma once|platform/core/Loose.h is neither public (cmake/ZarnPublicHeaders.cmake) nor in a detail/ folder"
  "ListedHeaderMissing|cmake/ZarnPublicHeaders.cmake=set(ZARN_PUBLIC_HEADERS platform/core/Types.h platform/loop/Loop.h outside/Part.h platform/core/Gone.h)|platform/core/Gone.h is listed as public but does not exist"
  "ListedHeaderInDetail|cmake/ZarnPublicHeaders.cmake=set(ZARN_PUBLIC_HEADERS platform/core/Types.h platform/loop/Loop.h outside/Part.h platform/loop/detail/State.h)|platform/loop/detail/State.h is listed as public but lies in a detail/ folder"
  "ModuleIncludesDetail|store/Values.cpp=#include \"platform/loop/detail/State.h\"|store/Values.cpp includes platform/loop/detail/State.h, which is not public"
  "HostIncludesDetail|host/terminal/Keys.h=#include \"outside/detail/Pool.h\"|host/terminal/Keys.h includes outside/detail/Pool.h, which is not public"
  "RendererIncludesDetail|platform/render/Renderer.cpp=#include \"platform/loop/detail/State.h\"|platform/render/Renderer.cpp includes platform/loop/detail/State.h, which is not public"
)

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 changes)
  list(GET parts 2 expected)
  set(root ${WORK}/${name})
  write_sound_tree(${root})
  string(REPLACE "&" ";" change_list "${changes}")
  foreach(change IN LISTS change_list)
    if(change STREQUAL "-")
      continue()
    endif()
    string(FIND "${change}" "=" at)
    string(SUBSTRING "${change}" 0 ${at} path)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${change}" ${after} -1 text)
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${root} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(expected STREQUAL "pass")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the check failed a sound tree:\n${all}")
    endif()
  else()
    if(result EQUAL 0)
      list(APPEND failures "${name}: the check passed, expected \"${expected}\"")
    else()
      string(REGEX MATCHALL "breach: [^\n]*" lines "${all}")
      if(NOT lines STREQUAL "breach: ${expected}")
        list(APPEND failures "${name}: expected the one breach \"${expected}\", the check printed:\n${all}")
      endif()
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
