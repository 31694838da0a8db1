# Installation where Linux desktops look for a game, and the Debian package made from it
# (cpack in the build folder; tools/package.sh builds one the way a packager would).
include(GNUInstallDirs)

# Debian puts games in games/ under the prefix: /usr/games.
set(GLOAM_INSTALL_GAMESDIR "games" CACHE STRING "Folder of the game binary, under the prefix")
set(GLOAM_PACKAGE_MAINTAINER "The Gloamfiend developers <gloamfiend@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
cmake_path(ABSOLUTE_PATH GLOAM_INSTALL_GAMESDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE GLOAM_INSTALL_FULL_GAMESDIR)

set(gloam_dist "${PROJECT_SOURCE_DIR}/dist")
set(gloam_generated "${PROJECT_BINARY_DIR}/dist")
set(gloam_app_id org.gloamfiend.Gloamfiend)

# The desktop entry starts the binary by its full path (/usr/games is not on root's PATH).
configure_file("${gloam_dist}/${gloam_app_id}.desktop.in" "${gloam_generated}/${gloam_app_id}.desktop" @ONLY)
configure_file("${gloam_dist}/gloamfiend.6.in" "${gloam_generated}/gloamfiend.6" @ONLY)
configure_file("${gloam_dist}/gloamfiend-term.6.in" "${gloam_generated}/gloamfiend-term.6" @ONLY)
configure_file("${gloam_dist}/changelog.in" "${gloam_generated}/changelog" @ONLY)

# Manual pages and changelogs are installed compressed, without a time stamp (-n), as Debian
# wants them.
set(gloam_compressed "${gloam_generated}/gloamfiend.6.gz" "${gloam_generated}/gloamfiend-term.6.gz"
                     "${gloam_generated}/changelog.gz")
foreach(compressed ${gloam_compressed})
  string(REGEX REPLACE "\\.gz$" "" plain "${compressed}")
  add_custom_command(OUTPUT "${compressed}" COMMAND gzip -9nc "${plain}" > "${compressed}"
                     DEPENDS "${plain}" VERBATIM)
endforeach()
add_custom_target(gloam_compressed_docs ALL DEPENDS ${gloam_compressed})

# The terminal program beside the window's. It has no desktop entry: a menu would start it in
# a terminal of the desktop's choosing and size, and the window program serves the menu.
install(TARGETS gloamfiend gloamfiend-term RUNTIME DESTINATION "${GLOAM_INSTALL_GAMESDIR}")
install(FILES "${gloam_generated}/${gloam_app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${gloam_dist}/${gloam_app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 32 48 64 128 256)
  install(FILES "${gloam_dist}/icons/gloamfiend-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME gloamfiend.png)
endforeach()
install(FILES "${gloam_generated}/gloamfiend.6.gz" "${gloam_generated}/gloamfiend-term.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${gloam_dist}/copyright" "${gloam_generated}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package. The files go where the install above puts them, under the same prefix,
# so the desktop entry's path holds; dpkg-shlibdeps finds the dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloamfiend)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short, timed text adventure on an emulated VGA screen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Out late on a moonless night, you have ten minutes of real time to walk the\n"
  "town to your car and drive away from what waits there. Type commands at the\n"
  "prompt while a clock counts down.\n"
  ".\n"
  "The game runs in its own window on an emulated 640x480 16-colour VGA page,\n"
  "with text in the IBM VGA 8x16 font, or as text in a terminal (gloamfiend-term).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLOAM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
include(CPack)
