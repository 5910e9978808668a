# Reliability: the GoogleTest executable tests_reliability (crash trials, failing writes, damaged
# saves, the main-thread queue under load) and, with -DTESSARY_FUZZ=ON and clang, one libFuzzer
# executable per fuzz/<name>/<name>.cpp, with its seed corpus in fuzz/<name>/corpus.

if(TESSARY_TESTS)
  file(GLOB_RECURSE reliability_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/reliability/*.cpp)
  if(reliability_sources)
    add_executable(tests_reliability ${reliability_sources} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
    target_link_libraries(tests_reliability PRIVATE tessary_app GTest::gtest GTest::gtest_main)
    target_include_directories(tests_reliability PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(tests_reliability PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets"
                                                         TESSARY_BINARY="$<TARGET_FILE:tessary>")
    add_dependencies(tests_reliability tessary)  # the restart tests start the game itself
    tessary_warnings(tests_reliability)
    gtest_discover_tests(tests_reliability DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endif()

option(TESSARY_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(TESSARY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSARY_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The game's code is instrumented for coverage so that the fuzzers can steer; ASan + UBSan come
  # with it whether or not TESSARY_SANITIZE is set. clang 14 cannot emit coverage together with
  # UBSan in a coroutine ("Cannot represent a difference across sections"), so the files that
  # hold one are left out of the coverage (they keep both sanitizers).
  set(coverage_ignorelist ${CMAKE_BINARY_DIR}/fuzz_coverage_ignorelist.txt)
  set(ignored "")
  file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/*.h)
  list(FILTER game_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/(build|tests|fuzz|bench|android)/")
  foreach(source ${game_sources})
    file(STRINGS ${source} coroutine_lines REGEX "co_(await|yield|return)")
    if(coroutine_lines)
      string(APPEND ignored "src:${source}\n")
    endif()
  endforeach()
  file(WRITE ${coverage_ignorelist} "${ignored}")
  foreach(module ${tessary_layers})
    target_compile_options(tessary_${module} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fsanitize-coverage-ignorelist=${coverage_ignorelist}
                                                     -fno-sanitize-recover=all -fno-omit-frame-pointer
                                                     -Wno-unknown-warning-option -Wno-unused-lambda-capture)
  endforeach()
  file(GLOB fuzz_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/fuzz/*)
  foreach(fuzz_dir ${fuzz_dirs})
    get_filename_component(fuzz_name ${fuzz_dir} NAME)
    if(EXISTS ${fuzz_dir}/${fuzz_name}.cpp)
      add_executable(fuzz_${fuzz_name} ${fuzz_dir}/${fuzz_name}.cpp)
      # The level and catalogue readers stand on the puzzle model alone, without SDL.
      if(fuzz_name MATCHES "^(level_file|catalogue)$")
        target_link_libraries(fuzz_${fuzz_name} PRIVATE tessary_puzzle_model)
      else()
        target_link_libraries(fuzz_${fuzz_name} PRIVATE tessary_app)
      endif()
      tessary_include_folder(fuzz_${fuzz_name} fuzz_include fuzz/FuzzCheck.h)
      target_include_directories(fuzz_${fuzz_name} PRIVATE ${fuzz_include} ${CMAKE_SOURCE_DIR}/tests)
      tessary_warnings(fuzz_${fuzz_name})
      target_compile_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
                                                       -fno-omit-frame-pointer -Wno-unknown-warning-option)
      target_link_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    endif()
  endforeach()
endif()
