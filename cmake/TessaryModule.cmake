# Helpers that keep every folder's build the same: each folder is one static library made of
# every .cpp below it, and tests/<folder> is one GoogleTest executable registered with CTest.

function(tessary_warnings target)
  # -Wrestrict is off: g++ 12 reports false overlaps inside std::string at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
                                           -Wno-restrict)
  if(TESSARY_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

function(tessary_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${name}/main/")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(tessary_${name} STATIC ${sources})
  target_include_directories(tessary_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tessary_${name} PUBLIC ${ARG_DEPS})
  tessary_warnings(tessary_${name})
  if(TESSARY_SANITIZE)
    target_link_options(tessary_${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

function(tessary_module_tests name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
  target_link_libraries(tests_${name} PRIVATE tessary_${name} GTest::gtest GTest::gtest_main)
  target_include_directories(tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(tests_${name} PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  tessary_warnings(tests_${name})
  gtest_discover_tests(tests_${name} DISCOVERY_TIMEOUT 60)
endfunction()
