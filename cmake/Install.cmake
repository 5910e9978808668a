# Installing the game: `cmake --install` lays out the usual tree from the GNUInstallDirs values
# (the game and its tools in BINDIR, the packaged data in DATADIR/tessary/assets, where the game
# looks from its own folder), a desktop entry, AppStream metadata, icons and manual pages; `cpack`
# turns the same tree into two Debian packages: tessary (the game) and tessary-tools (the level
# author's tools). A distribution's layout is -DCMAKE_INSTALL_BINDIR=games
# -DCMAKE_INSTALL_DATADIR=share/games (packaging/build-deb.sh).

# Installing (and so packaging) takes what was built and builds nothing: the package test runs
# while other tests use the build tree, and must not relink it under their feet.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(TESSARY_APP_ID io.github.tessary.Tessary)
set(tessary_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc)

install(TARGETS tessary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

# Every tools/<name>/Main.cpp is the executable tessary-<name>, in the tools package; the level
# tool finds tessary-level-render beside itself.
file(GLOB install_tool_mains CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*/Main.cpp)
set(tessary_tool_names "")
foreach(tool_main ${install_tool_mains})
  get_filename_component(tool_dir ${tool_main} DIRECTORY)
  get_filename_component(tool_name ${tool_dir} NAME)
  list(APPEND tessary_tool_names tessary-${tool_name})
  install(TARGETS tessary-${tool_name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
endforeach()

# The font: a distribution ships Quicksand in its own package, and the game then takes that copy
# (a link, so the data folder still holds every file the game opens) instead of a second one.
set(tessary_quicksand /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
if(EXISTS ${tessary_quicksand})
  set(tessary_default_font ${tessary_quicksand})
else()
  set(tessary_default_font "")
endif()
set(TESSARY_SYSTEM_FONT "${tessary_default_font}" CACHE FILEPATH
    "Quicksand-Bold.ttf of the system (fonts-quicksand), linked instead of the bundled copy; empty: bundle it")

# The packaged data. The licence texts of the font and the sounds are gathered in the package's
# copyright file (and in the doc folder for a plain install), not among the data.
set(tessary_data_excludes PATTERN "*LICENSE*" EXCLUDE)
if(TESSARY_SYSTEM_FONT)
  list(APPEND tessary_data_excludes PATTERN "Quicksand-Bold.ttf" EXCLUDE)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TESSARY_ASSETS_DESTINATION} COMPONENT game
        ${tessary_data_excludes})
if(TESSARY_SYSTEM_FONT)
  # A link inside /usr is relative (what a distribution asks for), one to elsewhere absolute.
  install(CODE "
    set(font_dir \"${TESSARY_ASSETS_DESTINATION}/fonts\")
    if(NOT IS_ABSOLUTE \"\${font_dir}\")
      set(font_dir \"\${CMAKE_INSTALL_PREFIX}/\${font_dir}\")
    endif()
    set(font_target \"${TESSARY_SYSTEM_FONT}\")
    string(REGEX MATCH \"^/[^/]+\" font_top \"\${font_target}\")
    string(REGEX MATCH \"^/[^/]+\" dir_top \"\${font_dir}\")
    if(font_top STREQUAL dir_top)
      file(RELATIVE_PATH font_target \"\${font_dir}\" \"${TESSARY_SYSTEM_FONT}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${font_dir}\")
    message(STATUS \"Linking: \$ENV{DESTDIR}\${font_dir}/Quicksand-Bold.ttf -> \${font_target}\")
    file(CREATE_LINK \"\${font_target}\" \"\$ENV{DESTDIR}\${font_dir}/Quicksand-Bold.ttf\" SYMBOLIC)
  " COMPONENT game)
endif()

# Desktop integration, under the application's reverse-DNS id.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TESSARY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${TESSARY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT game)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor/${size}x${size}/apps/tessary.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TESSARY_APP_ID}.png COMPONENT game)
endforeach()

# Manual pages and the Debian changelog, compressed as a distribution ships them (no name or
# time stamp in the gzip header, so the package is the same from one build to the next).
set(tessary_compressed ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${tessary_compressed})
function(tessary_gzip source output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()
foreach(page tessary ${tessary_tool_names})
  set(page_source ${CMAKE_SOURCE_DIR}/packaging/man/${page}.6)
  if(NOT EXISTS ${page_source})
    message(FATAL_ERROR "${page} has no manual page packaging/man/${page}.6")
  endif()
  tessary_gzip(${page_source} ${tessary_compressed}/${page}.6.gz)
  if(page STREQUAL "tessary")
    set(page_component game)
  else()
    set(page_component tools)
  endif()
  install(FILES ${tessary_compressed}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT ${page_component})
endforeach()
tessary_gzip(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${tessary_compressed}/changelog.Debian.gz)
foreach(package_component game:tessary tools:tessary-tools)
  string(REPLACE ":" ";" pair ${package_component})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${tessary_compressed}/changelog.Debian.gz
          DESTINATION ${tessary_doc}/${package} COMPONENT ${component})
  # Each override there carries its reason.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/${package}.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
endforeach()
# The licence texts themselves, for an install that is not a Debian package.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/assets/fonts/Quicksand-LICENSE.txt
        DESTINATION ${tessary_doc}/tessary COMPONENT licences)
install(FILES ${CMAKE_SOURCE_DIR}/assets/sounds/LICENSE.txt DESTINATION ${tessary_doc}/tessary
        RENAME sounds-LICENSE.txt COMPONENT licences)

# The icons are drawn by the game's own renderer; packaging/draw-icons.sh builds this and
# refreshes the committed PNGs. It is not part of the normal build.
add_executable(tessary_draw_icons EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/packaging/icons/DrawIcons.cpp)
# The icons are drawn in the game's own palette (app/Theme.h), with the backend's renderer.
target_link_libraries(tessary_draw_icons PRIVATE tessary_app PkgConfig::SDL2_IMAGE)
target_compile_definitions(tessary_draw_icons PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
tessary_warnings(tessary_draw_icons)

# The Debian packages. What the executables link is found by dpkg-shlibdeps, with versions; the
# libraries the game opens on first use (SDL_mixer for sound, SDL_image for pictures, libcurl for
# the region check: engine/SharedLibrary.h) are invisible to it and only recommended, on purpose:
# without them the game still plays, silently and offline.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The packaging's own revision (packaging/debian/changelog names the same version).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "Tovrek")
set(CPACK_PACKAGE_CONTACT "Tovrek <games@tovrek.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install runs with the real prefix under a staging root, so the font link is made as it will
# be on the player's machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/tessary/tessary)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME tessary)
# Each description's first line is its package's synopsis.
set(CPACK_DEBIAN_GAME_DESCRIPTION
    "tile puzzle: fill the grid with the pieces from the tray
Drag the pieces from the tray onto a grid of square, triangle or hexagon
cells until every open cell is covered. Pieces never rotate, and every level
has exactly one solution.
.
The game ships 420 levels in three bundles of four packs, from two-piece
tutorials to puzzles of eighteen pieces; completed levels earn coins, which
open the locked packs or buy a hint.")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4")
if(TESSARY_SYSTEM_FONT)
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-quicksand")
endif()
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tessary-tools)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "level author's tools for the Tessary tile puzzle
Checks, solves, draws, generates and packs the levels of the Tessary puzzle
game, reads and writes its scrambled save file, and synthesises its sounds.
The level checker solves each level and refuses one with more than one
solution as the player sees it.")
# The tools read the game's installed data (the catalogue, the save key), and drawing a level
# saves a PNG through SDL_image.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "tessary (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "libsdl2-image-2.0-0")
include(CPack)

# The install layouts are checked once, from the plain build: a sanitizer tree would only build the
# same unsanitized copy a second time (CI builds both trees on a machine that may have two cores).
if(TESSARY_TESTS AND NOT TESSARY_SANITIZE)
  # The install layouts are checked from a second build of a copy of the source tree, configured
  # as a distribution does (games/, share/games/), so that the copy's assets can be moved aside
  # to prove the installed programs never read a source tree. It is built once and then kept up
  # to date, like any build folder.
  set(tessary_layout ${CMAKE_BINARY_DIR}/install-layout)
  add_test(NAME install.GamesLayoutBuilds
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/layout-build.sh ${CMAKE_SOURCE_DIR} ${tessary_layout}
                   "${CMAKE_CXX_COMPILER_LAUNCHER}")
  set_tests_properties(install.GamesLayoutBuilds PROPERTIES TIMEOUT 1800 FIXTURES_SETUP tessary_layout
                       RESOURCE_LOCK tessary_layout)
  add_test(NAME install.GamesLayoutPlaysWithoutTheSourceTree
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/layout-install-test.sh ${tessary_layout})
  set_tests_properties(install.GamesLayoutPlaysWithoutTheSourceTree PROPERTIES TIMEOUT 300
                       FIXTURES_REQUIRED tessary_layout RESOURCE_LOCK tessary_layout)
  # Builds the packages, checks them with lintian, unpacks them into a scratch root and plays the
  # installed game and tools from there.
  add_test(NAME install.DebianPackagePlaysFromAScratchRoot
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/deb-install-test.sh ${tessary_layout}/build
                   ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install.DebianPackagePlaysFromAScratchRoot PROPERTIES TIMEOUT 600
                       FIXTURES_REQUIRED tessary_layout RESOURCE_LOCK tessary_layout)
endif()
if(TESSARY_TESTS)
  add_test(NAME install.DesktopEntryAndMetainfoValidate
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/desktop-files-test.sh ${CMAKE_SOURCE_DIR}/packaging
                   ${TESSARY_APP_ID})
  # The real game in a window on a private X server: minimising and closing write the save. The
  # helper plays the window manager's part (there is none on a virtual display).
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(X11_FOUND)
    add_executable(tessary_test_xwindow ${CMAKE_SOURCE_DIR}/tests/install/XWindowTool.cpp)
    target_link_libraries(tessary_test_xwindow PRIVATE PkgConfig::X11)
    tessary_warnings(tessary_test_xwindow)
    add_test(NAME install.WindowWritesTheSaveWhenMinimisedAndClosed
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/window-save-test.sh $<TARGET_FILE:tessary>
                     $<TARGET_FILE:tessary_test_xwindow>)
    set_tests_properties(install.WindowWritesTheSaveWhenMinimisedAndClosed PROPERTIES TIMEOUT 120
                         SKIP_RETURN_CODE 77)
  endif()
  # The Android skeleton cannot be built here; this keeps its names in step with the desktop build.
  add_test(NAME install.AndroidSkeletonMatchesThePlan
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/android-skeleton-test.sh ${CMAKE_SOURCE_DIR})
endif()
