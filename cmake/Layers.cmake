# Each layer is a library that sees only its own headers and those of the
# libraries it links to. Its folder is reachable through an include root of
# its own, made in the build tree (build/layers/NAME/NAME -> the folder), so
# a file that includes a header of a layer it does not link to does not
# compile: the arrows between the layers stay one way.
#
# A room of a layer (a subfolder with a library of its own, such as
# terminal/bytes) names its folder as it is included: ROOM terminal/bytes
# gives build/layers/NAME/terminal/bytes -> the folder.

# The include root build/layers/NAME, where ROOM names the current folder.
function(landscape_include_root name room result)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${root}/${room} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${room} SYMBOLIC COPY_ON_ERROR)
  set(${result} ${root} PARENT_SCOPE)
endfunction()

function(landscape_layer name)
  cmake_parse_arguments(LAYER "" "ROOM" "LINKS" ${ARGN})
  if(NOT LAYER_ROOM)
    set(LAYER_ROOM ${name})
  endif()
  landscape_include_root(${name} ${LAYER_ROOM} root)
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

# A program whose folder holds headers of its own (bench/): the folder
# reachable through an include root of the program's, beside those of what
# it links to.
function(landscape_program_headers target room)
  landscape_include_root(${target} ${room} root)
  target_include_directories(${target} PRIVATE ${root})
  set_property(GLOBAL APPEND PROPERTY landscape_program_folders ${target})
endfunction()

# The include fences, for tools/check_layers.sh: for each folder of the code
# (and each source of a program), the folders whose headers its files may
# include, read from the real links once every target is made. A file sees
# the headers of what its target links to and, through those, of what they
# link to publicly: the include roots the compiler is given.

# What the program in the folder PATH links to, whether or not this build
# makes it (the web page is made only with emscripten).
function(landscape_program_links path)
  cmake_parse_arguments(PROGRAM "" "" "LINKS" ${ARGN})
  list(JOIN PROGRAM_LINKS "," links)
  set_property(GLOBAL APPEND PROPERTY landscape_program_links "${path}|${links}")
endfunction()

function(landscape_folder_of target result)
  get_target_property(folder ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
  set(${result} ${folder} PARENT_SCOPE)
endfunction()

# The folders of the libraries of ours in `links` and of what they link to
# publicly ($<LINK_ONLY:...> entries give no headers and are left out).
function(landscape_visible_folders links result)
  set(folders)
  foreach(link ${links})
    if(TARGET ${link} AND link MATCHES "^landscape_")
      landscape_folder_of(${link} folder)
      set(more)
      get_target_property(further ${link} INTERFACE_LINK_LIBRARIES)
      if(further)
        landscape_visible_folders("${further}" more)
      endif()
      list(APPEND folders ${folder} ${more})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${result} ${folders} PARENT_SCOPE)
endfunction()

function(landscape_targets_under directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    landscape_targets_under(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(landscape_write_include_fences)
  landscape_targets_under(${CMAKE_SOURCE_DIR} targets)
  set(lines)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    landscape_folder_of(${target} folder)
    if(folder MATCHES "^(tests|\\.\\.)" OR NOT type MATCHES "^(STATIC_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links)
    endif()
    landscape_visible_folders("${links}" folders)
    list(JOIN folders " " folders)
    get_property(program_folders GLOBAL PROPERTY landscape_program_folders)
    if(NOT type STREQUAL "EXECUTABLE" OR target IN_LIST program_folders)
      list(APPEND lines "${folder}: ${folders}")
    endif()
    if(type STREQUAL "EXECUTABLE")
      get_target_property(sources ${target} SOURCES)
      foreach(source ${sources})
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR}/${folder})
        file(RELATIVE_PATH source ${CMAKE_SOURCE_DIR} ${source})
        list(APPEND lines "${source}: ${folders}")
      endforeach()
    endif()
  endforeach()
  get_property(programs GLOBAL PROPERTY landscape_program_links)
  foreach(program ${programs})
    string(REPLACE "|" ";" parts "${program}")
    list(GET parts 0 path)
    list(GET parts 1 links)
    string(REPLACE "," ";" links "${links}")
    landscape_visible_folders("${links}" folders)
    list(JOIN folders " " folders)
    list(APPEND lines "${path}: ${folders}")
  endforeach()
  list(REMOVE_DUPLICATES lines)
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/layers/include_fences.txt
       "# What each folder's (or program source's) files may include: the folders of\n"
       "# what its target links to. Written by cmake/Layers.cmake; read by\n"
       "# tools/check_layers.sh.\n${text}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL landscape_write_include_fences)
