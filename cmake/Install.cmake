# Files that name the folder the kit lies in. The build tree has a copy of its own, and the copy
# that is installed names the prefix it is installed under, which `cmake --install --prefix` may
# choose only then: so that copy is configured as it is installed, straight into its place, since
# installs under other prefixes may run at the same time.

# What the C compiler is given, beside the folder of the headers, to build a translated module:
# the C needs -fno-strict-aliasing, and loops start on a boundary of 32 bytes. Where a compiler puts
# them on one of 16, a short inner loop may straddle a 64-byte line of code, and then runs at one
# speed or up to half again as slow from one build to the next, whatever its data. Asupport.h asks
# gcc for the same boundary itself; clang takes it only from its command line.
set(KIT_C_FLAGS "-fno-strict-aliasing -falign-loops=32")

# place_kit_file(<template> <folder> <root>): configures <template>, whose name ends in .in, into
# <folder> of the build tree with @KIT_PREFIX@ as <root>, and installs it into <folder> with
# @KIT_PREFIX@ as the prefix. @PROJECT_VERSION@ is the kit's version, and @KIT_C_FLAGS@ the flags
# above.
function(place_kit_file template folder root)
  cmake_path(GET template STEM LAST_ONLY name)
  set(KIT_PREFIX ${root})
  configure_file(${template} ${PROJECT_BINARY_DIR}/${folder}/${name} @ONLY)
  install(CODE "
    set(KIT_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(KIT_C_FLAGS \"${KIT_C_FLAGS}\")
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/${name}\")
    message(STATUS \"Installing: \${installed}\")
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/${template}\" \"\${installed}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${installed}\")")
endfunction()

# The folders that hold nothing but the kit's files, which uninstalling removes once they are empty.
set(KIT_DOC_FOLDER share/doc/${PROJECT_NAME})
set(KIT_TEMPLATE_FOLDER share/tessary)
set(own_folders ${KIT_INCLUDE_FOLDER} ${KIT_DOC_FOLDER} ${KIT_TEMPLATE_FOLDER})
list(JOIN own_folders " " KIT_OWN_FOLDERS)

# The build tree's uninstall, which make uninstall runs.
configure_file(cmake/uninstall.in ${PROJECT_BINARY_DIR}/uninstall @ONLY)
