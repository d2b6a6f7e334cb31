// What every suite needs to act as a user would: an empty directory, files in it, and a shell
// that finds the kit under test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The top of the source tree, and the tree that holds bin/, lib/ and include/.
std::filesystem::path source_dir();
std::filesystem::path kit_dir();

std::string read_file(const std::filesystem::path& file);

// The files of a folder that end in `extension`, in name order.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder,
                                            std::string_view extension);

// The commands that C is compiled with when it is to be linked with the kit's libraries: gcc and
// clang at -O0 and -O2, or, for a sanitized kit, the one compiler that matches its libraries.
std::vector<std::string> c_compilers();

// What the kit's pkg-config file and templates give a C compiler, beside the folder of the headers,
// to build a translated module.
std::string kit_c_flags();

// What a project that takes every warning of -Wall and -Wextra for an error adds to a compiler of
// c_compilers(), as the C of a program must allow. Nothing for a sanitized kit, whose instrumented
// builds draw warnings that say nothing of the C.
std::string warnings_as_errors();

// Builds that stop at the first undefined behaviour, in the C and in the run-time under
// lib/undefined, which is built to do the same. None for a sanitized kit, whose every build does so
// already.
std::vector<std::string> undefined_behaviour_compilers();

struct Outcome {
  int status;  // The exit code, or 128 + the signal.
  std::string out;
  std::string err;
  double seconds;         // By the clock.
  double peak_megabytes;  // Resident in the largest of its processes.
  double user_seconds;    // Of processor time, outside the kernel.
  double system_seconds;  // Of processor time, in the kernel.
};

// A fresh directory that goes when the test ends.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Makes the folders on the way.
  void write(const std::filesystem::path& name, std::string_view text) const;
  std::string read(const std::filesystem::path& name) const { return read_file(path_ / name); }
  bool has(const std::filesystem::path& name) const { return exists(path_ / name); }

  // Runs a shell command here. The environment holds only PATH, with the kit's programs first, and
  // KIT, which names kit_dir().
  Outcome run(const std::string& command, std::string_view input = {}) const;

 private:
  std::filesystem::path root_;  // Holds path_ and, beside it, the standard streams of run().
  std::filesystem::path path_;
};

}  // namespace test
