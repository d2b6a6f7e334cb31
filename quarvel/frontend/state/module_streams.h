// The streams of a module, in the order in which they are read. What is known only at the end of
// the source is needed first.
#pragma once

namespace vantel::frontend {

inline constexpr int heading_stream = 0;
inline constexpr int tables_stream = 1;
inline constexpr int imports_stream = 2;
inline constexpr int body_stream = 3;

}  // namespace vantel::frontend
