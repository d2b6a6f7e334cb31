// The front end: reads one module, checks it, and puts its imperatives, all in a single pass.
#pragma once

#include "quarvel/driver/front_end_services.h"

namespace vantel::frontend {

// Errors in the source are reported through the services; they never make this fail.
void run_front_end(const FrontEndServices& services);

}  // namespace vantel::frontend
