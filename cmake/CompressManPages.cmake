# Run by CPack in the staged package tree: gzip the manual pages, as Debian
# keeps them, without a time stamp so that the package is reproducible.
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1)
list(FILTER pages INCLUDE REGEX "/man1/[^/]+\\.1$")
foreach(page ${pages})
  execute_process(COMMAND gzip -9 -n -f ${page} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${page}")
  endif()
endforeach()
