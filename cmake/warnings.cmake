# Per-target warnings and sanitizers. Every target of ours links snip_options.
add_library(snip_options INTERFACE)
target_compile_options(snip_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(SNIP_WERROR)
  target_compile_options(snip_options INTERFACE -Werror)
endif()
# g++ 12 at -O2 and above reports a false -Wrestrict inside libstdc++ for "text" + std::string&&
# (GCC bug 105651, fixed in 13); it would stop the optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(snip_options INTERFACE -Wno-restrict)
endif()
if(SNIP_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SNIP_BUILD_FUZZ needs clang's libFuzzer: configure with the fuzz preset")
  endif()
  # Every library of ours reports its coverage to libFuzzer; only the fuzz targets link its main.
  target_compile_options(snip_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(SNIP_SANITIZE OR SNIP_BUILD_FUZZ)
  target_compile_options(snip_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(snip_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds one GoogleTest executable made of the given sources, discovered by CTest with a time-out.
# SERIAL: the suite's tests run alone (real-time window sessions driven by xdotool, whose pauses a
# loaded machine would outrun).
function(snip_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} snip_test_support GTest::gtest GTest::gtest_main snip_options)
  if(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
