# The Windows zip (included by Install.cmake): one folder with
# landscape-render.exe, its manual as a web page and a README, installed
# flat, as Windows programs are unpacked and run where they lie.
install(TARGETS landscape-render RUNTIME DESTINATION .)

configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

# The manual page as HTML, made with mandoc when the programs are built.
find_program(MANDOC mandoc)
if(MANDOC)
  set(manual ${CMAKE_BINARY_DIR}/landscape-render.html)
  add_custom_command(OUTPUT ${manual}
    COMMAND sh -c "\"$1\" -T html \"$2\" >\"$3.new\" && mv \"$3.new\" \"$3\"" sh
            ${MANDOC} ${PROJECT_SOURCE_DIR}/man/landscape-render.1 ${manual}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/landscape-render.1
    COMMENT "The manual page as HTML"
    VERBATIM)
  add_custom_target(manual_page ALL DEPENDS ${manual})
  add_dependencies(programs manual_page)
  install(FILES ${manual} DESTINATION .)
else()
  message(STATUS "mandoc not found: the Windows package has no manual (Debian: mandoc)")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME landscape-${PROJECT_VERSION}-windows-x86_64)
