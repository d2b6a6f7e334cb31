// The C streams and what each is for. Four belong to the file as a whole, and four more to each
// nesting level of routines.
#pragma once

namespace vantel {

inline constexpr int head_stream = 0;
inline constexpr int typedef_stream = 1;
inline constexpr int import_stream = 2;
inline constexpr int prototype_stream = 3;  // Follows the declarations of all levels.

inline constexpr int streams_per_level = 4;

// What precedes the functions of a level.
constexpr int declarations_stream(int level) { return streams_per_level * (level + 1); }

// Its statements, the declarations at the head of its blocks, and the setting up of their labels.
constexpr int code_stream(int level) { return declarations_stream(level) + 1; }
constexpr int block_head_stream(int level) { return declarations_stream(level) + 2; }
constexpr int label_stream(int level) { return declarations_stream(level) + 3; }

}  // namespace vantel
