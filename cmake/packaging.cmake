# What `cmake --install` puts in place, and the packages CPack makes of it: a .deb on Linux, a
# .zip on Windows. Included once, at the end of the top CMakeLists.txt.
include(GNUInstallDirs)

# Installing and packaging take what is built and build nothing themselves: build first. (A
# package made while the test suite runs must not rebuild the programs under test.)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  # The Windows build ships as one folder: the executable and the README beside it. Linked
  # statically, so that it runs without the compiler's DLLs.
  if(MINGW)
    target_link_options(tornevix PRIVATE -static)
  endif()
  install(TARGETS tornevix RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
else()
  install(TARGETS tornevix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/man/tornevix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME tornevix)
set(CPACK_PACKAGE_VENDOR "Tornevix team")
set(CPACK_PACKAGE_CONTACT "Tornevix team <info@tornevix.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turns a propellant thermochemistry print-out into a tab-separated results table")
set(CPACK_STRIP_FILES ON)
# Packages are made from the installed files only: no source package.
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_NAME tornevix)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tornevix team <info@tornevix.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps (from dpkg-dev) names the exact library versions the executable needs; where
  # it is missing the package depends on the two libraries it always links.
  find_program(TORNEVIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
  mark_as_advanced(TORNEVIX_DPKG_SHLIBDEPS)
  if(TORNEVIX_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
  endif()
else()
  set(CPACK_GENERATOR TGZ)
endif()

include(CPack)
