// Diagnostics whose output a test can read.
#pragma once

#include <string>

#include "quarvel/driver/diagnostics.h"

namespace test {

struct Recorder {
  std::string out;
  std::string err;
  vantel::RunStreams console{[this](std::string_view text) { out += text; },
                             [this](std::string_view text) { err += text; }};
  vantel::SourcePosition position{"p.a68"};
  vantel::Diagnostics diagnostics{console, position};
};

}  // namespace test
