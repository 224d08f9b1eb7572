# Warning and sanitizer flags shared by every target of the project.
add_library(zarn_build_flags INTERFACE)
# (-Wnon-virtual-dtor only for C++: the C tests of zarn/zarn_com.h link these flags too.)
target_compile_options(zarn_build_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> -Wno-gnu-zero-variadic-macro-arguments)
# g++ 12 at -O3 (the bench preset) warns of overlapping copies inside std::string's operator+
# with a literal, copies that cannot overlap: a known false warning of that version (GCC bug
# 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zarn_build_flags INTERFACE -Wno-restrict)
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
if(ZARN_SANITIZE_THREAD)
  if(ZARN_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer does not go together with AddressSanitizer: set one of ZARN_SANITIZE and ZARN_SANITIZE_THREAD")
  endif()
  target_compile_options(zarn_build_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zarn_build_flags INTERFACE -fsanitize=thread)
endif()
