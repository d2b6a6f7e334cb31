// Translated programs against hand-written C that does the same work, and the heap against itself.
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "bench/groups.h"
#include "bench/measure.h"
#include "bench/table.h"
#include "tests/programs/workbench.h"

namespace bench {
namespace {

std::string read_source(const std::string& name) {
  return test::read_file(test::source_dir() / name);
}

void require_success(const test::Outcome& outcome) {
  if (outcome.status != 0) throw std::runtime_error(outcome.out + outcome.err);
}

// Leaves ./program in the workbench.
void build(const test::Workbench& place, const std::string& source,
           const std::string& compiler = "gcc -O2") {
  place.write("printing.a68", read_source("tests/programs/samples/printing.a68"));
  place.write("main.a68", source);
  require_success(place.quarvel("printing.a68"));
  require_success(place.quarvel("main.a68"));
  require_success(place.compile(compiler));
}

// Both sides are built by the same compiler: the program with the kit's flags, as its users build
// it, and the twin as a C programmer would.
Comparison against_twin(const std::string& name, const std::string& libraries,
                        const std::string& compiler = "gcc -O2") {
  const std::string stem = "bench/programs/" + name;
  const test::Workbench translated;
  build(translated, read_source(stem + ".a68"), compiler);
  const test::Sandbox twin;
  twin.write("twin.c", read_source(stem + ".c"));
  prepare(twin, compiler + " -fno-strict-aliasing -o twin twin.c " + libraries);

  const std::string answer = read_source(stem + ".out");
  return compare({translated, "exec ./program", answer},
                 {twin, "GC_MARKERS=1 exec ./twin", answer});
}

// Replaces the value of a constant that the program declares as "name = 1" or "name = 0".
void set_constant(std::string& source, const std::string& name, int value) {
  const std::string declaration = name + " = ";
  source.replace(source.find(declaration) + declaration.size(), 1, std::to_string(value));
}

// The program declares its size as "megabytes = 1", and prints it if all the data is still there.
// Its data can then be collected as many more times as it declares in "collections = 0".
void build_heap_program(const test::Workbench& place, const std::string& name, int megabytes,
                        int collections) {
  std::string source = read_source("bench/heap/" + name + ".a68");
  set_constant(source, "megabytes", megabytes);
  set_constant(source, "collections", collections);
  build(place, source);
}

// The kernel's time is left out: a virtual machine hands idle memory back to its host, and merely
// to touch a gigabyte may then take longer than the whole program, or a tenth as long.
Side heap_program(const test::Workbench& place, const std::string& name, int megabytes) {
  build_heap_program(place, name, megabytes, 0);
  return {place, "exec ./program", std::to_string(megabytes) + "\n", "", user_seconds};
}

// The same program, timing the last collections itself: it prints the microseconds that one took
// after its size.
Side collecting_program(const test::Workbench& place, const std::string& name, int megabytes) {
  constexpr int collections = 10;
  build_heap_program(place, name, megabytes, collections);
  const std::string size = std::to_string(megabytes) + "\n";
  const auto collection_seconds = [size](const test::Outcome& outcome) {
    if (!outcome.out.starts_with(size)) throw std::runtime_error("It printed\n" + outcome.out);
    constexpr double microseconds_per_second = 1e6;
    return std::stod(outcome.out.substr(size.size())) / microseconds_per_second;
  };
  return {place, "exec ./program", std::nullopt, "", collection_seconds};
}

}  // namespace

namespace {

// Work that only computes, from calls and loops over rows to strings grown a piece at a time, sorts
// through WHILE loops and a comparison procedure, an interpreter's dispatch, and tables that a loop
// declares anew on each turn. The last ones are newer, and their memory is measured too.
constexpr const char* computing[] = {"fib",         "sieve",     "matrix",   "queens",  "heat",
                                     "names",       "distance",  "calls",    "growing", "sorting",
                                     "interpreter", "quicksort", "fannkuch", "tables"};
constexpr int first_with_memory = 6;

void compute_rows(const std::string& compiler, const std::string& suffix, double limit,
                  double mean_limit) {
  double product = 1;
  for (int k = 0; k < std::ssize(computing); ++k) {
    const Comparison result = against_twin(computing[k], "", compiler);
    print_time(computing[k] + suffix, "C" + suffix, result, limit);
    if (k >= first_with_memory) {
      print_memory(computing[k] + suffix, "C" + suffix, result, 1.5 * result.peer.megabytes + 8);
    }
    product *= result.time_ratio;
  }
  print_ratio("geometric mean of those" + suffix, "C" + suffix,
              std::pow(product, 1.0 / std::size(computing)), mean_limit);
}

}  // namespace

// Under either compiler, a program is held to C's speed, and no row may be far behind.
void computing_programs() { compute_rows("gcc -O2", "", 1.1, 1.0); }

void computing_programs_clang() { compute_rows("clang -O2", " under clang", 1.1, 1.0); }

void allocating_programs() {
  for (const std::string name : {"trees", "text"}) {
    const Comparison result = against_twin(name, "-lgc");
    print_time(name, "C on libgc", result, 1.0);
    print_memory(name, "C on libgc", result, 1.5 * result.peer.megabytes + 8);
  }
}

// A whole program's time also depends on where the policy's collections fall. The heap may double
// between two of them, so the last may come just before the end, with all the data live, or well
// before it. The collector's own cost is therefore also measured apart, a collection at a time.
void heap_scaling() {
  for (const std::string name : {"records", "strings"}) {
    for (const int megabytes : {200, 800}) {
      const test::Workbench large, small;
      print_time(
          std::to_string(megabytes) + " MB live in " + name + ", user time",
          std::to_string(megabytes / 4) + " MB",
          compare(heap_program(large, name, megabytes), heap_program(small, name, megabytes / 4)),
          5.0);
    }
    for (const int megabytes : {200, 800}) {
      const test::Workbench large, small;
      print_time("collecting " + std::to_string(megabytes) + " MB of " + name,
                 std::to_string(megabytes / 4) + " MB",
                 compare(collecting_program(large, name, megabytes),
                         collecting_program(small, name, megabytes / 4)),
                 5.0);
    }
  }
}

}  // namespace bench
