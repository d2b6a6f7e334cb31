/*
 * Turns labels into C labels, and gives one a jump buffer on the first request for it. The
 * declaring call of labdec makes the symbol entry that the setting call and label_setup look up,
 * so it must come first.
 */
#include "quarvel/codegen/declarations/labels.h"
#include "quarvel/codegen/tracking/kept_variables.h"
#include "quarvel/codegen/tracking/proven_loops.h"

#include <utility>

namespace vantel::codegen {

void labdec(CEmitter& e, const Labdec& label) {
  if (!label.declaring) {
    give_up_held_loop(e);    // A label is set once in a function.
    spoil_keeping_loops(e);  // A jump from anywhere may come to it.
    e.levels.code(e.symbols.label(label.label).c_name + ": A_UNUSED;");
    e.levels.note_label();
  } else if (label.alias == Labdec::own_label) {
    LabelInfo entry{.number = label.label, .level = e.levels.current()};
    entry.jump_buffer_name = unique_c_name(label.name, e.driver.names.next_unique_name());
    entry.c_name = unique_c_name(label.name, e.driver.names.next_unique_name());
    e.symbols.declare_label(std::move(entry));
  } else if (label.alias != Labdec::outer_label) {
    e.symbols.declare_alias(label.label, label.alias);
  }
}

void label_setup(CEmitter& e, LabelInfo& label) {
  // The exchange marks and tests in one step, so later jumps add no second buffer or sigsetjmp.
  if (std::exchange(label.has_jump_buffer, true)) return;
  const std::string buffer = concat("A68_jmp_buf ", label.jump_buffer_name, ';');
  if (label.level == global_level)
    e.levels.declaration("static " + buffer);
  else
    e.levels.block_head(label.level, buffer);
  // A direct call of sigsetjmp returns 0 and falls through. A jump through the buffer makes it
  // return nonzero, which leads to the goto.
  e.levels.label_setup(label.level, concat("if ( sigsetjmp( ", label.jump_buffer_name,
                                           ".label,1) ) goto ", label.c_name, ';'));
}

}  // namespace vantel::codegen
