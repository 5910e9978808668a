# The floor programs: bare SDL2 starts that the game's own start is measured against
# (docs/PERFORMANCE.md, scripts/measure.sh). Nothing of the game links into them; the sources are
# .cc so that the benchmark executable, which takes every bench/*.cpp, leaves them out.
foreach(floor_kind Headless Windowed)
  string(TOLOWER ${floor_kind} floor_name)
  add_executable(bench-floor-${floor_name} ${CMAKE_SOURCE_DIR}/bench/floor/${floor_kind}Floor.cc)
  target_link_libraries(bench-floor-${floor_name} PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF)
  target_compile_definitions(bench-floor-${floor_name} PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  tessary_warnings(bench-floor-${floor_name})
endforeach()
