# Helpers that keep every library's build the same. A library is made of some entries of the
# source tree (folders or files, named from the source root); it is compiled from the .cpp files
# among them and exports exactly those entries as its include path: a folder in the build tree
# holds a link to each of them at the same place, so includes keep their paths from the source
# root ("board/GameArea.h") and a library that includes from one it does not link fails to build.
# tests/<folder> is one GoogleTest executable registered with CTest.

function(tessary_warnings target)
  # -Wrestrict is off: g++ 12 reports false overlaps inside std::string at -O3. A parameter or local
  # that hides a member, a silent narrowing or sign change, and an override that hides its base's
  # other overloads all read as something other than what they do, so they stop the build too.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
                                           -Wno-restrict -Wshadow -Wconversion -Wsign-conversion
                                           -Woverloaded-virtual)
  if(TESSARY_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The include folder of `name` with a link to each entry; its path in `out_var`.
function(tessary_include_folder name out_var)
  set(folder ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${folder})
  foreach(entry ${ARGN})
    get_filename_component(parent ${folder}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${folder}/${entry} SYMBOLIC)
  endforeach()
  set(${out_var} ${folder} PARENT_SCOPE)
endfunction()

# tessary_library(<name> ENTRIES <entry>... DEPS <target>...): the static library tessary_<name>.
function(tessary_library name)
  cmake_parse_arguments(ARG "" "" "ENTRIES;DEPS" ${ARGN})
  set(sources "")
  foreach(entry ${ARG_ENTRIES})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${entry}/*.cpp)
      list(FILTER found EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${entry}/main/")
      list(APPEND sources ${found})
    elseif(entry MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${entry})
    endif()
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(tessary_${name} STATIC ${sources})
  tessary_include_folder(tessary_${name} include_folder ${ARG_ENTRIES})
  target_include_directories(tessary_${name} PUBLIC ${include_folder})
  target_link_libraries(tessary_${name} PUBLIC ${ARG_DEPS})
  tessary_warnings(tessary_${name})
  if(TESSARY_SANITIZE)
    target_link_options(tessary_${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# A library made of one whole folder.
function(tessary_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  tessary_library(${name} ENTRIES ${name} DEPS ${ARG_DEPS})
endfunction()

# tessary_module_tests(<folder> [LINKS <target>...]): tests/<folder> linking tessary_<folder> and
# whatever else the tests start (the frame runner and its backends, for instance).
function(tessary_module_tests name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
  if(TARGET tessary_${name})
    target_link_libraries(tests_${name} PRIVATE tessary_${name})
  endif()
  target_link_libraries(tests_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  target_include_directories(tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(tests_${name} PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  tessary_warnings(tests_${name})
  gtest_discover_tests(tests_${name} DISCOVERY_TIMEOUT 60)
endfunction()
