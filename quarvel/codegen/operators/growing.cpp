// The +:= of a string variable that grows in place, which puts the piece after its characters.

#include "quarvel/codegen/tracking/growing.h"
#include "quarvel/codegen/operators/standard.h"

namespace vantel::codegen {

// An empty text is the refusal. It comes when the result is still wanted, when the left side is no
// variable in use, or when the right side may touch that variable.
std::string growth_text(CEmitter& e, const Node& node) {
  const IdentifierValue* id = node.left().as<IdentifierValue>();
  if (!node.voided || !id || id->use == 0 || !leaves_alone(node.right(), id->declaration_number))
    return {};
  GrowingString& string = variable_of(e, *id);
  if (string.level != e.levels.current()) return {};
  // The first growth of a variable picks both names and declares its record at the block head.
  // Later ones find the name set and share that record.
  if (string.growth.empty()) {
    string.growth = e.driver.names.next_unique_name();
    string.decision = e.driver.names.next_unique_name();
    e.levels.block_head(concat("A68_GROWTH ", string.growth, " = {0};"));
    e.levels.note_local(string.growth);
  }
  note_harmless(e, *id);
  return call_text("A_VC_GROW", {e.variable_text(node.left()), string.growth, string.decision,
                                 e.cfragment(node.right())});
}

}  // namespace vantel::codegen
