// What the grammar asks of each of the five drivers. All of them run the one syntax machine, and an
// action's number means something only to the driver that is running when it comes up.
#pragma once

#include <cstdint>

namespace vantel::frontend {

// The machine's own two requests, which every driver gets.
inline constexpr std::uint8_t symbol_accepted = 1;
inline constexpr std::uint8_t syntax_error = 2;

// The three drivers with many actions take them from lists of their own, which also give each
// action the function that performs it.
#define ACTION(name, handler) name,
#define ACTION_FROM(name, number, handler) name = number,
enum class RangeAction : std::uint8_t {
  accept_symbol = symbol_accepted,
#include "quarvel/frontend/syntax/range_actions.def"
};

#define ACTION(name, handler) name,
#define ACTION_FROM(name, number, handler) name = number,
enum class UnitAction : std::uint8_t {
#include "quarvel/frontend/syntax/unit_actions.def"
};

#define ACTION(name, handler) name,
#define ACTION_FROM(name, number, handler) name = number,
enum class DeclarerAction : std::uint8_t {
#include "quarvel/frontend/syntax/declarer_actions.def"
};

// clang-format off
enum class AheadAction : std::uint8_t {
  decide = 3, name, declarer, routine_declaration, declarer_done, sized_number, another_declarer,
};

enum class FormatAction : std::uint8_t {
  resume = 3, frame = 5, dynamic_pattern, dynamic_replicator, dynamic_width, widths_end, unit, end,
  replicator, collection_begin, collection_end,
};
// clang-format on

}  // namespace vantel::frontend
