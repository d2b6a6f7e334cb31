// The C that makes a loop go round: all of a FOR or FORALL loop but its WHILE part and its body.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvel/codegen/emitter.h"

namespace vantel::codegen {

// The parts that are written. The identifier is declared, and the others are yet to be evaluated.
struct LoopParts {
  std::optional<DeclarationNumber> identifier;
  std::optional<Value> from;
  std::optional<Value> by;
  std::optional<Value> to;
};

struct ForallItem {
  DeclarationNumber identifier;
  Value row;
};

struct LoopHead {
  std::string last_statement;  // Must end each turn, unless it is empty.
  int held = 0;                // The number of the held loop (see proven_loops.h), if it is one.
};

LoopHead for_loop_head(CEmitter& e, LoopParts parts);

// The last item of the source comes first. A loop that is `copying` assigns the elements of that
// item to those of the other, and may take them in any order that reads each before it is
// overwritten.
void forall_loop_head(CEmitter& e, std::vector<ForallItem> items, bool copying);

}  // namespace vantel::codegen
