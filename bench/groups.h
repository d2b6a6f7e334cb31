// Each group prepares its own work and prints its rows. A new one also gets a line in main.cpp.
#pragma once

namespace bench {

void computing_programs();
void computing_programs_clang();
void allocating_programs();
void heap_scaling();
void translator();
void build_manager();

}  // namespace bench
