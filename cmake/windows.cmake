# The Windows build: each executable carries its icon, version information and manifest, and
# cpack -G NSIS makes the installer (fangorama-<version>-win64-setup.exe) from the install rules
# below. The portable zip is staged by scripts/build-windows.sh.
enable_language(RC)

set(FANGORAMA_VENDOR "The Fangorama team")
set(FANGORAMA_COPYRIGHT_YEAR 2026)
set(FANGORAMA_WINDOWS_DIR ${CMAKE_SOURCE_DIR}/packaging/windows)

# The icon, 16 to 256 px, drawn from the same art as the Linux icons, and the installer's
# picture.
set(FANGORAMA_ICO ${CMAKE_BINARY_DIR}/icons/fangorama.ico)
set(FANGORAMA_INSTALLER_BMP ${CMAKE_BINARY_DIR}/icons/fangorama-installer.bmp)
add_custom_command(OUTPUT ${FANGORAMA_ICO} ${FANGORAMA_INSTALLER_BMP}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/assetgen/make_icons.py --out ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/make_icons.py ${CMAKE_SOURCE_DIR}/data/rororu_anim.png
  VERBATIM)
add_custom_target(fangorama_ico ALL DEPENDS ${FANGORAMA_ICO} ${FANGORAMA_INSTALLER_BMP})

function(fangorama_resources target description)
  set(FANGORAMA_RC_NAME ${target})
  set(FANGORAMA_RC_DESCRIPTION ${description})
  set(FANGORAMA_RC_ICON ${FANGORAMA_ICO})
  set(FANGORAMA_RC_MANIFEST ${CMAKE_BINARY_DIR}/resources/${target}.manifest)
  set(CPACK_PACKAGE_VENDOR ${FANGORAMA_VENDOR})
  configure_file(${FANGORAMA_WINDOWS_DIR}/fangorama.manifest.in ${FANGORAMA_RC_MANIFEST} @ONLY)
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${FANGORAMA_WINDOWS_DIR}/fangorama.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres' own includes are not tracked: rebuild when the icon or the manifest changes.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${FANGORAMA_ICO};${FANGORAMA_RC_MANIFEST}")
  add_dependencies(${target} fangorama_ico)
endfunction()
fangorama_resources(fangorama "Fangorama")
fangorama_resources(fangorama-sim "Fangorama headless runner (replays, bug reports)")

# The installed copy: the game, the players' README, the licences of the libraries linked in,
# and installed.txt, which tells the game to keep the record in %APPDATA%\Fangorama (an
# uninstall removes the program folder, and a player's record must outlive it). The headless
# runner stays in the portable zip.
set(VERSION ${PROJECT_VERSION})
# Windows' Notepad wants CR LF.
configure_file(${CMAKE_SOURCE_DIR}/scripts/windows/README.txt ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${FANGORAMA_WINDOWS_DIR}/installed.txt ${CMAKE_BINARY_DIR}/installed.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS fangorama RUNTIME DESTINATION . COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/installed.txt DESTINATION . COMPONENT game)
if(FANGORAMA_WIN_PREFIX)
  install(DIRECTORY ${FANGORAMA_WIN_PREFIX}/licenses/ DESTINATION licenses COMPONENT game)
endif()
# The threads library of the MinGW-w64 runtime is linked in too.
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses
        RENAME mingw-w64-runtime-debian-copyright.txt COMPONENT game)

# cpack -G NSIS, with the installer script of packaging/windows/NSIS.template.in: per user by
# default (no administrator prompt), for all users on request.
set(CPACK_PACKAGE_NAME Fangorama)
set(CPACK_PACKAGE_VENDOR ${FANGORAMA_VENDOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side-scrolling action game: ride, jump and throw mud")
set(CPACK_PACKAGE_FILE_NAME fangorama-${PROJECT_VERSION}-win64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Fangorama)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_MUI_ICON ${FANGORAMA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${FANGORAMA_ICO})
set(CPACK_FANGORAMA_INSTALLER_BITMAP ${FANGORAMA_INSTALLER_BMP})
set(CPACK_NSIS_URL_INFO_ABOUT "https://fangorama.org/")
set(CPACK_FANGORAMA_COPYRIGHT "Copyright (C) ${FANGORAMA_COPYRIGHT_YEAR} ${FANGORAMA_VENDOR}")
set(CPACK_MODULE_PATH ${FANGORAMA_WINDOWS_DIR})
include(CPack)
