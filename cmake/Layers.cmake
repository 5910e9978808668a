# The game's layers from the top down: what each is made of (folders or files, from the source
# root) and which layers it may include from besides itself. The libraries are built from this
# table (each links the layers it may use) and the layering test checks every include against it.

# The source folders the layers are made of, from the bottom up (the Android build compiles the same).
set(tessary_folders engine services ui puzzle board ads screens app)

set(tessary_layers app screens board ads puzzle puzzle_model ui services backends core)

set(tessary_app_may screens board ads puzzle puzzle_model ui services backends core)
set(tessary_screens_may board ads puzzle puzzle_model ui services core)
set(tessary_board_may puzzle puzzle_model ui services core)
set(tessary_ads_may ui services core)
set(tessary_puzzle_may puzzle_model ui services core)
set(tessary_puzzle_model_may core)
set(tessary_ui_may services core)
set(tessary_services_may core)
set(tessary_backends_may core)
set(tessary_core_may "")

# One folder per backend; the frame runner is the one file that names them. engine/web is the
# browser's, built only by the web build (scripts/web.sh, app/web).
set(tessary_backends_entries engine/sdl engine/headless engine/web engine/Runtime.h engine/Runtime.cpp)
# Cells, levels, geometry, the catalogue, the solver and the generator: what the level tools need.
set(tessary_puzzle_model_entries
    puzzle/BundleInfo.h puzzle/Catalogue.h puzzle/Catalogue.cpp puzzle/CellPos.h puzzle/CellPos.cpp
    puzzle/LevelData.h puzzle/LevelData.cpp puzzle/LevelGeometry.h puzzle/LevelGeometry.cpp
    puzzle/PackInfo.h puzzle/PackInfo.cpp puzzle/TextAsset.h puzzle/TextAsset.cpp
    puzzle/generator puzzle/solver)
foreach(folder app screens board ads ui services)
  set(tessary_${folder}_entries ${folder})
endforeach()

# The entries of `folder` that `taken` does not hold.
function(tessary_rest_of folder out_var)
  # In the build, CONFIGURE_DEPENDS: a header added to engine/ or puzzle/ gets its link at the
  # next build. The layering test reads this file as a script, where that word is refused.
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB all RELATIVE ${TESSARY_SOURCE_ROOT} LIST_DIRECTORIES true ${TESSARY_SOURCE_ROOT}/${folder}/*)
  else()
    file(GLOB all RELATIVE ${TESSARY_SOURCE_ROOT} LIST_DIRECTORIES true CONFIGURE_DEPENDS
         ${TESSARY_SOURCE_ROOT}/${folder}/*)
  endif()
  list(FILTER all EXCLUDE REGEX "\\.md$")
  list(REMOVE_ITEM all ${ARGN})
  list(SORT all)
  set(${out_var} ${all} PARENT_SCOPE)
endfunction()
tessary_rest_of(engine tessary_core_entries ${tessary_backends_entries})
tessary_rest_of(puzzle tessary_puzzle_entries ${tessary_puzzle_model_entries})
