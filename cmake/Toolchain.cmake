# Language level, warnings, the build types and the shape of the build tree.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(KIT_SANITIZERS "-fsanitize=address,undefined -fno-sanitize-recover=all")
foreach(language C CXX)
  set(CMAKE_${language}_FLAGS_RELEASE "-O2")
  set(CMAKE_${language}_FLAGS_SANITIZE "-g1 -D_GLIBCXX_ASSERTIONS ${KIT_SANITIZERS}")
  set(CMAKE_${language}_FLAGS_FUZZ
      "-O1 ${CMAKE_${language}_FLAGS_SANITIZE} -fsanitize=fuzzer-no-link")
endforeach()

option(KIT_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers $<$<BOOL:${KIT_WERROR}>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict) # gcc 12 draws it on correct uses of std::string.
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(KIT_LIBRARY_DIR ${PROJECT_BINARY_DIR}/lib)
# The run-time's headers live in a folder of the kit's own, under include/ in the build tree as
# under a prefix, and translated programs are built with that folder on the include path.
set(KIT_INCLUDE_FOLDER include/${PROJECT_NAME})
set(KIT_INCLUDE_DIR ${PROJECT_BINARY_DIR}/${KIT_INCLUDE_FOLDER})
