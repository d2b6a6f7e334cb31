// Prints the table of benchmarks. An argument keeps to the groups whose name holds it.
#include <cstdio>
#include <exception>
#include <string_view>

#include "bench/groups.h"
#include "bench/table.h"

namespace {

// clang-format off
constexpr struct {
  std::string_view name;
  void (*run)();
} groups[] = {
    {"computing programs",  bench::computing_programs},
    {"computing programs under clang", bench::computing_programs_clang},
    {"allocating programs", bench::allocating_programs},
    {"heap scaling",        bench::heap_scaling},
    {"translator",          bench::translator},
    {"build manager",       bench::build_manager},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) try {
  bench::print_heading();
  for (const auto& group : groups) {
    if (argc < 2 || group.name.find(argv[1]) != std::string_view::npos) group.run();
  }
} catch (const std::exception& failure) {
  std::fprintf(stderr, "%s\n", failure.what());
  return 1;
}
