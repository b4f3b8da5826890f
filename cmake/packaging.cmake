# What `cmake --install` puts where, and the Debian package that cpack makes of it:
#   /usr/libexec/xscreensaver/gridwitch             the hack, where Debian's xscreensaver looks
#   /usr/share/xscreensaver/config/gridwitch.xml    its settings file for xscreensaver's dialog
#   /usr/share/man/man6/gridwitch.6.gz
#   /usr/bin/gridwitch-sim, /usr/bin/gridwitch-tsf
#   /usr/share/doc/gridwitch/copyright
# Included last, so that every program target is known; a build without one installs the rest.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)
set(GRIDWITCH_VERSION 1.0.0)
set(GRIDWITCH_PACKAGE_MAINTAINER "The Gridwitch developers <maintainers@gridwitch.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

if(TARGET gridwitch)
  install(TARGETS gridwitch RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
  install(FILES ${PROJECT_SOURCE_DIR}/platform/x11/gridwitch.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

  # Debian keeps man pages compressed; -n leaves out the name and time, so that two builds of
  # one source give the same bytes.
  find_program(GRIDWITCH_GZIP gzip REQUIRED)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/man/gridwitch.6)
  add_custom_command(
    OUTPUT ${man_page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/x11/gridwitch.6 ${man_page}
    COMMAND ${GRIDWITCH_GZIP} -9nf ${man_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/platform/x11/gridwitch.6
    COMMENT "Compressing the man page"
    VERBATIM)
  add_custom_target(gridwitch_man_page ALL DEPENDS ${man_page}.gz)
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

foreach(tool gridwitch-sim gridwitch-tsf)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The copyright file in Debian's machine-readable form, with the licence text from LICENSE
# (a blank line in a field is written as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" grant)
string(SUBSTRING "${license}" ${grant} -1 license)
string(STRIP "${license}" license)
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(GRIDWITCH_LICENSE_TEXT " ${license}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/gridwitch)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gridwitch)
set(CPACK_PACKAGE_VERSION ${GRIDWITCH_VERSION})
set(CPACK_PACKAGE_VENDOR "The Gridwitch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city-building screen saver for X11 and XScreenSaver")
# Lines of at most 79 columns, as dpkg and apt show them.
set(CPACK_PACKAGE_DESCRIPTION
"An isometric city builds itself, tile by tile, over a copy of the desktop:
roads are laid, land is zoned, buildings rise, decay and revive by drifting
demand, and now and then a fire or a flood clears part of the city so that
growth starts again. Traffic moves, water shimmers and lights blink by colour
cycling.

The hack runs in a window of its own, full screen, on the root window or
under XScreenSaver. gridwitch-sim grows cities without a screen and writes
pictures and animated time-lapses; gridwitch-tsf turns tile-set files into
pictures and back.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories that the install makes are 0755 whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GRIDWITCH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The daemon runs the hack; xscreensaver-getimage (in xscreensaver-data) gives it the desktop.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xscreensaver-data")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-checks.cmake)

include(CPack)
