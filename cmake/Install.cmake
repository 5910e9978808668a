# Installing the game: `cmake --install` lays out the usual tree (the game and its tools in bin/,
# the packaged data in share/tessary/assets, where the game looks first), a desktop entry and
# the icons; `cpack` turns the same tree into a Debian package.

include(GNUInstallDirs)

# Installing (and so packaging) takes what was built and builds nothing: the package test runs
# while other tests use the build tree, and must not relink it under their feet.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS tessary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every tools/<name>/Main.cpp is the executable tessary-<name>; all of them ship with the game.
file(GLOB install_tool_mains CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*/Main.cpp)
foreach(tool_main ${install_tool_mains})
  get_filename_component(tool_dir ${tool_main} DIRECTORY)
  get_filename_component(tool_name ${tool_dir} NAME)
  install(TARGETS tessary-${tool_name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# GameRuntime::DefaultAssetsFolder finds bin/../share/tessary/assets, so this path and that one
# must stay in step.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessary/assets)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessary.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")

# The icons are drawn by the game's own renderer; packaging/draw-icons.sh builds this and
# refreshes the committed PNGs. It is not part of the normal build.
add_executable(tessary_draw_icons EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/packaging/icons/DrawIcons.cpp)
# The icons are drawn in the game's own palette (app/Theme.h), with the backend's renderer.
target_link_libraries(tessary_draw_icons PRIVATE tessary_app PkgConfig::SDL2_IMAGE)
target_compile_definitions(tessary_draw_icons PRIVATE TESSARY_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
tessary_warnings(tessary_draw_icons)

# The Debian package. Its dependencies are the runtime libraries the game links against and the
# ones it opens while it runs (SDL_mixer, SDL_image, libcurl: shlibdeps cannot see those), never
# the -dev packages the build needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovrek")
set(CPACK_PACKAGE_CONTACT "Tovrek <games@tovrek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tile puzzle: fill the grid with the pieces from the tray")
set(CPACK_PACKAGE_DESCRIPTION
    "Drag pieces from the tray onto a grid of square, triangle or hexagon cells until every open cell is covered.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4, libstdc++6 (>= 12), libc6 (>= 2.34)")
include(CPack)

# Builds the package, unpacks it into a scratch root and plays the installed game from there.
if(TESSARY_TESTS)
  add_test(NAME install.DebianPackagePlaysFromAScratchRoot
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/deb-install-test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install.DebianPackagePlaysFromAScratchRoot PROPERTIES TIMEOUT 300)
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
