# Read by cpack before it packs. Without dpkg-shlibdeps, cpack would quietly make a Debian
# package that declares no dependencies at all.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(GRIDWITCH_SHLIBDEPS dpkg-shlibdeps)
  if(NOT GRIDWITCH_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing (Debian package dpkg-dev): it finds the "
                        "libraries that the package depends on")
  endif()
endif()
