# `cmake --build build --target programs` (make programs) builds the programs
# this platform has; `cmake --install build --prefix DIR` installs them with
# their manual pages, and `cpack` (make package) packages the same files: on
# Linux a Debian package (DIR/bin, DIR/share/man/man1), on Windows a zip of
# landscape-render.exe, its manual as a web page and a README. The programs
# need nothing of the build tree at run time: every library of the project
# is linked in statically, and only system libraries are loaded.
include(GNUInstallDirs)

set(landscape_programs landscape-render)
if(TARGET landscape)
  list(APPEND landscape_programs landscape)
endif()
add_custom_target(programs)
add_dependencies(programs ${landscape_programs})
# Installing and packaging take the programs as they are; they do not build
# the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME landscape)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The landscape developers <landscape@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grow a random fractal landscape and draw it in the terminal")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
  include(CPack)
  return()
endif()

install(TARGETS ${landscape_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/landscape.1 man/landscape-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(description_lines
    "landscape grows a random fractal landscape by midpoint displacement and"
    "draws it as a wireframe picture seen obliquely from above, in the"
    "terminal: as kitty graphics, sixel or characters. landscape-render does"
    "the same without a terminal and writes the picture as a PNG, the heights"
    "as text and the grid as a Wavefront OBJ mesh.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${description_lines})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_CROSSCOMPILING)
  # The cross builds are wholly static: they need no library at all, and
  # their package is for the machine they run on.
  set(debian_architectures aarch64 arm64 i686 i386 x86_64 amd64)
  list(FIND debian_architectures ${CMAKE_SYSTEM_PROCESSOR} found)
  if(found GREATER_EQUAL 0)
    math(EXPR found "${found} + 1")
    list(GET debian_architectures ${found} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
else()
  # The dependencies (libc6, and libpng16-16 unless it is linked in) as
  # dpkg-shlibdeps finds them in the programs; without it, the ones they may
  # need.
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libpng16-16")
  endif()
endif()
# Debian keeps manual pages compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake)
include(CPack)
