# `cmake --install build --prefix DIR` puts the two programs in DIR/bin and
# their manual pages in DIR/share/man/man1; `cpack -G DEB` (make package)
# makes a Debian package of the same files. The programs need nothing of the
# build tree at run time: every library of the project is linked in
# statically, and only system libraries are loaded.
include(GNUInstallDirs)

install(TARGETS landscape-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET landscape)
  install(TARGETS landscape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES man/landscape.1 man/landscape-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME landscape)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The landscape developers <landscape@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grow a random fractal landscape and draw it in the terminal")
set(description_lines
    "landscape grows a random fractal landscape by midpoint displacement and"
    "draws it as a wireframe picture seen obliquely from above, in the"
    "terminal: as kitty graphics, sixel or characters. landscape-render does"
    "the same without a terminal and writes the picture as a PNG, the heights"
    "as text and the grid as a Wavefront OBJ mesh.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${description_lines})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies (libc6, libpng16-16; the C++ runtime is linked in) as dpkg-shlibdeps
# finds them in the programs; without it, the ones they are known to need.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libpng16-16")
endif()
# Debian keeps manual pages compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake)
include(CPack)
