# A room is a folder and one target. It links only the rooms it may include, so an include against
# the arrows fails to link. Headers are included by their path from the top of the tree.

# What users get: the programs, the two libraries and their headers.
add_custom_target(kit)

# add_room(<name> [USES <room>...]): a library of every source below this folder but a main.cpp.
function(add_room name)
  cmake_parse_arguments(room "" "" USES ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${room_USES})
endfunction()

# add_program(<name> [USES <room>...]): one of the kit's programs, from this folder's main.cpp.
function(add_program name)
  cmake_parse_arguments(program "" "" USES ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${program_USES})
  add_dependencies(kit ${name})
  install(TARGETS ${name} DESTINATION bin)
endfunction()

# publish_room(<name> <header>...): translated programs link this room and include these headers,
# which are named from this folder and keep that name under include/.
function(publish_room name)
  set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${KIT_LIBRARY_DIR})
  add_dependencies(kit ${name})
  install(TARGETS ${name} DESTINATION lib)
  foreach(header ${ARGN})
    cmake_path(GET header PARENT_PATH folder)
    configure_file(${header} ${KIT_INCLUDE_DIR}/${header} COPYONLY)
    install(FILES ${header} DESTINATION include/${folder})
  endforeach()
endfunction()
