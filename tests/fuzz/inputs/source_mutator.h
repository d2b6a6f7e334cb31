// Changes a source in ways that often leave it valid, so that mutants reach the code generator.
// It does not parse: it finds what looks like a unit, a phrase or a declarer by the brackets and
// separators around it, and puts another of the same sort in its place.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::string_view source_options[] = {
    "-r",     "-c",     "-C",       "-v",        "-line",     "-skip",   "-long",  "-short", "-dot",
    "-quote", "-tilde", "-optbool", "-oldalien", "-keeplist", "-stream", "-trace", "-lib"};

// New material comes from `donor`, which may be the source itself.
std::string mutate_source(std::string_view source, std::string_view donor, unsigned seed);

}  // namespace fuzz
