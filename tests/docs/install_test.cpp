// The installed kit stands on its own: a tree put under a scratch DESTDIR and then moved into its
// place, as a package would be, builds the README's first program through pkg-config and through
// tessary's sample templates with no KIT set, and its uninstall then leaves nothing behind.

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace {

// The text of the block that follows the line of the README that announces `name`.
std::string readme_file(const std::string& name) {
  const std::string readme = test::read_file(test::source_dir() / "README.md");
  const std::size_t announced = readme.find("`" + name + "`:\n");
  const std::size_t start = readme.find('\n', readme.find("```", announced)) + 1;
  return readme.substr(start, readme.find("```", start) - start);
}

// Runs in the sandbox, whose parent holds the prefix, with a `cc` that suits the kit's libraries.
// The programs print on the standard output, and then the uninstall lists what it left.
const std::string installed_tree = R"(
  set -e
  build=$KIT; unset KIT
  prefix=$(dirname $PWD)/kit stage=$PWD/stage
  DESTDIR=$stage "$cmake" --install $build --prefix $prefix >/dev/null
  mv $stage$prefix $prefix
  PATH=$prefix/bin:${PATH#*:} PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  export PKG_CONFIG_PATH A68_NAMESEED=seed
  printf AAAAAAA >seed
  mkdir tools && printf '#!/bin/sh\nexec %s "$@"\n' "$compiler" >tools/cc && chmod +x tools/cc
  PATH=$PWD/tools:$PATH

  mkdir by_hand && cd by_hand && cp ../*.a68 ../seed .
  quarvel printing.a68 && quarvel hello.a68
  $compiler hello.c printing.c $(pkg-config --cflags --libs vantel) -o hello && ./hello
  cd ..

  mkdir by_templates && cd by_templates && cp ../*.a68 ../seed .
  printf 'SETQUERY off\nINSTALL hello\nREBUILD hello\nGO\nEXIT\n' >build.kvi
  echo y | KV_INIT_FILE=$prefix/share/tessary/kit.kvd tessary project -i build.kvi >build.log
  bin/hello
  cd ..

  mv $prefix $stage$prefix
  DESTDIR=$stage $build/uninstall $prefix >/dev/null
  find $stage ! -type d -o -name vantel -o -name tessary
)";

TEST(InstalledTree, BuildsTheFirstProgramWithoutKitAndIsUninstalledWhole) {
  const test::Sandbox sandbox;
  for (const char* module : {"printing.a68", "hello.a68"})
    sandbox.write(module, readme_file(module));
  const test::Outcome outcome = sandbox.run("cmake='" CMAKE_COMMAND "' compiler='" +
                                            test::c_compilers().front() + "'" + installed_tree);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, "Hello, world!!!\nHello, world!!!\n");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
