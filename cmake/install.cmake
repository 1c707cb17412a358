# Installing the game as a desktop application (freedesktop layout) and packaging it as a .deb.
# fangorama-sim is a developer tool and stays out of both.
include(GNUInstallDirs)

set(FANGORAMA_APP_ID org.fangorama.Fangorama)
set(FANGORAMA_DIST ${CMAKE_SOURCE_DIR}/packaging/linux)

# Games have a folder of their own, as Debian keeps them (/usr/games).
set(FANGORAMA_INSTALL_GAMESDIR games CACHE STRING "where the game's executable is installed")
install(TARGETS fangorama RUNTIME DESTINATION ${FANGORAMA_INSTALL_GAMESDIR} COMPONENT game)
install(FILES ${FANGORAMA_DIST}/${FANGORAMA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${FANGORAMA_DIST}/${FANGORAMA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# The icons are drawn from the rider's picture at build time, so they follow any redraw.
set(FANGORAMA_ICON_SIZES 32 48 64 128 256)
set(FANGORAMA_ICONS)
foreach(size ${FANGORAMA_ICON_SIZES})
  list(APPEND FANGORAMA_ICONS ${CMAKE_BINARY_DIR}/icons/fangorama-${size}.png)
endforeach()
add_custom_command(OUTPUT ${FANGORAMA_ICONS}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/assetgen/make_icons.py --out ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/make_icons.py ${CMAKE_SOURCE_DIR}/data/rororu_anim.png
  VERBATIM)
add_custom_target(fangorama_icons ALL DEPENDS ${FANGORAMA_ICONS})
foreach(size ${FANGORAMA_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/fangorama-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME fangorama.png COMPONENT game)
endforeach()
# Man pages are installed compressed, as Debian expects.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fangorama.6.gz
  COMMAND gzip -9n -c ${FANGORAMA_DIST}/fangorama.6 > ${CMAKE_BINARY_DIR}/fangorama.6.gz
  DEPENDS ${FANGORAMA_DIST}/fangorama.6 VERBATIM)
add_custom_target(fangorama_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/fangorama.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/fangorama.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT game)
# Debian wants a copyright file and a changelog with every package.
install(FILES ${FANGORAMA_DIST}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${FANGORAMA_DIST}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${FANGORAMA_DIST}/changelog VERBATIM)
add_custom_target(fangorama_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT game)

# The leaderboard server is a package of its own (scripts/package-server.sh makes
# fangorama-server_<version>_amd64.deb from this component); a plain install leaves it out.
if(TARGET fangorama-server)
  install(TARGETS fangorama-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${FANGORAMA_DIST}/fangorama-server.service DESTINATION lib/systemd/system
          COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${FANGORAMA_DIST}/fangorama-server.sysusers DESTINATION lib/sysusers.d
          RENAME fangorama-server.conf COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${FANGORAMA_DIST}/fangorama-server.tmpfiles DESTINATION lib/tmpfiles.d
          RENAME fangorama-server.conf COMPONENT server EXCLUDE_FROM_ALL)
  install(FILES ${FANGORAMA_DIST}/copyright DESTINATION share/doc/fangorama-server
          COMPONENT server EXCLUDE_FROM_ALL)
endif()

# cpack -G DEB: fangorama_<version>_amd64.deb, its Depends from the linked libraries.
set(CPACK_PACKAGE_NAME fangorama)
set(CPACK_PACKAGE_VENDOR "The Fangorama team")
set(CPACK_PACKAGE_CONTACT "Fangorama team <team@fangorama.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action game: ride, jump and throw mud")
set(CPACK_PACKAGE_DESCRIPTION "Rororu rides his beast along an endless track that scrolls by
itself. Jump the pits and rocks, throw mud at dragons, flying saucers, slime
monsters and space ghosts, and run from base to base, level after level.")
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens OpenGL at run time, out of the dependency lookup's sight. Without it the game still
# runs, on SDL's software renderer, which draws blends and edges a little differently.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://fangorama.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
