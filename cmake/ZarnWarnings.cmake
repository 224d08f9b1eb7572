# Warning and sanitizer flags shared by every target of the project.
add_library(zarn_build_flags INTERFACE)
target_compile_options(zarn_build_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-gnu-zero-variadic-macro-arguments)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zarn_build_flags INTERFACE -Wno-pedantic)
endif()
if(ZARN_WERROR)
  target_compile_options(zarn_build_flags INTERFACE -Werror)
endif()
target_include_directories(zarn_build_flags INTERFACE ${PROJECT_SOURCE_DIR})
if(ZARN_SANITIZE)
  target_compile_options(zarn_build_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(zarn_build_flags INTERFACE -fsanitize=address,undefined)
endif()
