/*
 * Brings up the heap and then the library, and copies the module chain's lines out of a C walk
 * before they are visited.
 */
#include "osif/startup.h"

#include <utility>

#include "a68library/Asupport/chain.h"
#include "osif/signals.h"

namespace osif {

void init_osif() {
  static bool done = false;
  // The flag is set before the work, so a call made during it also returns at once.
  if (std::exchange(done, true)) return;
  register_components({"usefulops", "strops", "cif", "messageproc", "oserrors", "osgc", "osfiles",
                       "oscommon", "osshell", "osmisc", "ossignals", "osif"});
  // Must come first, as signal_defaults hands os_msgproc to every signal.
  os_msgproc = default_msgproc;
  signal_defaults();
}

void start_program(int& argc, char** argv) {
  Agc_startup(&argc);
  init_osif();
  A_prelude(argc, argv);
}

void register_components(std::initializer_list<const char*> names) {
  for (const char* name : names) register_component(name);
}

void for_each_module_line(const std::function<void(std::string_view)>& visit) {
  // The chain is walked by C, which `visit` must not throw through.
  std::vector<std::string> lines;
  // The callback captures nothing and so can be a plain function pointer; the vector reaches it
  // through `nonlocals`.
  A_LINEPROC collect{.nonlocals = &lines};
  collect.fn.fn_nonglobal = [](A68_VC line, void* list) {
    static_cast<decltype(lines)*>(list)->emplace_back(reinterpret_cast<const char*>(line.data),
                                                      line.upb);
  };
  walk_module_chain(collect);
  for (const std::string& line : lines) visit(line);
}

}  // namespace osif
