# Each layer is a library that sees only its own headers and those of the
# libraries it links to. Its folder is reachable through an include root of
# its own, made in the build tree (build/layers/NAME/NAME -> the folder), so
# a file that includes a header of a layer it does not link to does not
# compile: the arrows between the layers stay one way.
#
# A room of a layer (a subfolder with a library of its own, such as
# terminal/bytes) names its folder as it is included: ROOM terminal/bytes
# gives build/layers/NAME/terminal/bytes -> the folder.
function(landscape_layer name)
  cmake_parse_arguments(LAYER "" "ROOM" "LINKS" ${ARGN})
  if(NOT LAYER_ROOM)
    set(LAYER_ROOM ${name})
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${root}/${LAYER_ROOM} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${LAYER_ROOM} SYMBOLIC COPY_ON_ERROR)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(landscape_${name} STATIC ${sources})
    target_include_directories(landscape_${name} PUBLIC ${root})
    target_link_libraries(landscape_${name} PUBLIC ${LAYER_LINKS})
  else()
    add_library(landscape_${name} INTERFACE)
    target_include_directories(landscape_${name} INTERFACE ${root})
    target_link_libraries(landscape_${name} INTERFACE ${LAYER_LINKS})
  endif()
endfunction()
