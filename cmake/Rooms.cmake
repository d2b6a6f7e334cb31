# A room is a folder and one target. Headers are included by their path from the top of the tree,
# and a room's include path holds only the folders it may see: its own and every folder that the
# rooms it uses may see. So an include against the arrows fails to compile, even of a header whose
# names need no linking. tests/docs holds the includes and the include paths against the drawing of
# the rooms in docs/architecture.md.

# What users get: the programs, the two libraries and their headers.
add_custom_target(kit)

# The run-time's published headers, which other published headers name as in the kit's folder of
# headers.
set(KIT_PUBLISHED_NAMES Asupport.h Asupport)

# see_folders(<target> <sources> <folder>...): gives the target an include path with only these
# folders of the tree, under their names from the top: rooms/<sources>/include in the build tree, a
# folder of symbolic links that is remade at each configure. <sources> names what the target
# compiles: its room's folder, or a program's main.cpp.
function(see_folders target sources)
  set(view ${PROJECT_BINARY_DIR}/rooms/${sources}/include)
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${ARGN})
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${view}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    if(folder STREQUAL a68library)
      foreach(name ${KIT_PUBLISHED_NAMES})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/a68library/${name} ${view}/${name} SYMBOLIC)
      endforeach()
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# folders_seen_by(<variable> <room>...): the folders that these rooms may see.
function(folders_seen_by variable)
  set(folders)
  foreach(room ${ARGN})
    get_target_property(seen ${room} KIT_FOLDERS_SEEN)
    list(APPEND folders ${seen})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${variable} ${folders} PARENT_SCOPE)
endfunction()

# folders_reached_by(<variable> <target>...): the folders whose code these rooms and programs run,
# named as the drawing of the rooms names them. A room reaches the folders it sees, which are those
# of the rooms it links; a program reaches those of the rooms it uses and its own main.cpp.
function(folders_reached_by variable)
  set(folders)
  foreach(target ${ARGN})
    get_target_property(reached ${target} KIT_FOLDERS_REACHED)
    if(NOT reached)
      message(FATAL_ERROR "${target} is no room or program of the kit")
    endif()
    list(APPEND folders ${reached})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${variable} ${folders} PARENT_SCOPE)
endfunction()

# The folder of this CMakeLists.txt, named from the top of the tree.
function(this_folder variable)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
             OUTPUT_VARIABLE folder)
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# add_room(<name> [USES <room>...]): a library of every source below this folder but a main.cpp.
function(add_room name)
  cmake_parse_arguments(room "" "" USES ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${room_USES})
  this_folder(folder)
  folders_seen_by(seen ${room_USES})
  list(PREPEND seen ${folder})
  set_target_properties(${name} PROPERTIES KIT_FOLDERS_SEEN "${seen}" KIT_FOLDERS_REACHED "${seen}")
  see_folders(${name} ${folder} ${seen})
endfunction()

# add_program(<name> [USES <room>...]): one of the kit's programs, from this folder's main.cpp. It
# sees what the rooms it uses see. The drawing names its main.cpp by the folder, or as main.cpp of
# the folder where rooms lie inside it.
function(add_program name)
  cmake_parse_arguments(program "" "" USES ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${program_USES})
  folders_seen_by(seen ${program_USES})
  this_folder(folder)
  see_folders(${name} ${folder}/main.cpp ${seen})
  set(own ${folder})
  foreach(room_folder ${seen})
    if(room_folder MATCHES "^${folder}/")
      set(own ${folder}/main.cpp)
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES KIT_FOLDERS_REACHED "${own};${seen}")
  add_dependencies(kit ${name})
  install(TARGETS ${name} DESTINATION bin)
endfunction()

# publish_room(<name> <header>...): translated programs link this room and include these headers,
# which are named from this folder and keep that name in the kit's folder of headers.
function(publish_room name)
  set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${KIT_LIBRARY_DIR})
  add_dependencies(kit ${name})
  install(TARGETS ${name} DESTINATION lib)
  foreach(header ${ARGN})
    cmake_path(GET header PARENT_PATH folder)
    configure_file(${header} ${KIT_INCLUDE_DIR}/${header} COPYONLY)
    install(FILES ${header} DESTINATION ${KIT_INCLUDE_FOLDER}/${folder})
  endforeach()
endfunction()
