// The build manager against ninja, on one graph of modules.
#include <string>

#include "bench/groups.h"
#include "bench/measure.h"
#include "bench/table.h"

namespace bench {
namespace {

// Each module uses the one before it and one far back, and takes one command to build.
void write_project(const test::Sandbox& place, int modules, bool marked) {
  // One loop writes the graph for both tools, so they stay alike. Module 10 uses m9 and m5; m0 to
  // m2 use nothing.
  std::string database = "Version 2109930912\nDefine dir1 \"\"\nDefine compile1 \"true\"\n";
  std::string marks;
  // Ninja reruns a command whose output is missing. With "true" no output ever appears, so each
  // run does all the work; "touch" leaves files that later runs find up to date.
  std::string manifest =
      marked ? "rule compile\n  command = true\n" : "rule compile\n  command = touch $out\n";
  const auto name = [](int number) { return "m" + std::to_string(number); };
  for (int i = 0; i < modules; ++i) {
    const std::string source = name(i) + ".a68";
    place.write(source, "");
    database += "Decs " + name(i) + " 0 " + source + "\n";
    manifest += "build " + name(i) + ": compile " + source;
    if (i > 2) {
      database += "Uses " + name(i - 1) + "," + name(i / 2) + ".\n";
      manifest += " " + name(i - 1) + " " + name(i / 2);
    }
    manifest += "\n";
    if (marked) marks += "Attribute " + name(i) + " +------- on\n";
  }
  place.write("start.kvd", database + marks);
  place.write("go.kvi", "SETQUERY off\nGO\nEXIT\n");
  place.write("build.ninja", manifest);
}

Comparison go_against_ninja(int modules, bool marked, int runs) {
  const test::Sandbox place;
  write_project(place, modules, marked);
  // Builds everything once, so that the timed runs of ninja find nothing to do.
  if (!marked) prepare(place, "ninja");
  // The database is copied afresh before each run of tessary, so every run starts from the same
  // state.
  const Comparison result =
      compare({place, "exec tessary -i go.kvi", std::nullopt, "cp start.kvd modules.kvd"},
              {place, "exec ninja -j1", std::nullopt}, runs);
  // Throws if the last run left an Attribute line in the database.
  prepare(place, "! grep -q Attribute modules.kvd");
  return result;
}

}  // namespace

void build_manager() {
  print_time("tessary, 5,000 modules, no work", "ninja", go_against_ninja(5000, false, 15), 1.0);
  print_time("tessary, 1,000 commands", "ninja -j1", go_against_ninja(1000, true, 3), 1.0);
}

}  // namespace bench
