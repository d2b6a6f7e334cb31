// Starting the library, and the tools' lines in the module chain.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

namespace osif {

// Registers the library's components and makes `default_msgproc` the procedure for its messages and
// for signals. Later calls do nothing.
void init_osif();

// What a tool's `main` does first: starts the collected heap and the library, and stores the
// arguments for `get_args`.
void start_program(int& argc, char** argv);

// Gives each component its line, as in "QUOR options 34.5", unless it has one.
void register_components(std::initializer_list<const char*> names);

// Visits every line of the chain, its heading first. `visit` may throw.
void for_each_module_line(const std::function<void(std::string_view line)>& visit);

}  // namespace osif
