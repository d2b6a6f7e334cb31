#include "quarvel/codegen/state/levels.h"

#include <algorithm>

#include "quarvel/codegen/c_text.h"
#include "quarvel/driver/output/c_streams.h"

namespace vantel::codegen {
namespace {

// Code that no loop holds is written as it is: whatever a loop might have made of it is left out.
std::string written_out(std::string_view code) {
  return without_dispatch_marks(without_proof_marks(code));
}

}  // namespace

void Levels::new_level(DeclarationNumber routine) {
  open_.emplace_back().routine = routine;
  deepest_ = std::max(deepest_, current());
}

Levels::Repetition::Repetition(Levels& levels, bool repeats)
    : levels_(levels), level_(levels.current()), outer_(levels.open_[level_].repetitions) {
  if (repeats) ++levels.open_[level_].repetitions;
}

// The file is read from the statements into the block head, on through the label set-up, and back.
void Levels::open_block() {
  code("{ ");
  streams_.put_switch(code_stream(current()), block_head_stream(current()));
}

void Levels::close_block() {
  code("} ");
  code("#undef NL");
  if (open_.back().has_jump_buffer)
    for (const std::string& local : open_.back().locals) block_head("A_PIN(" + local + ");");
  streams_.put_switch(block_head_stream(current()), label_stream(current()));
  streams_.put_switch(label_stream(current()), code_stream(current()));
}

int Levels::place_in_main(std::string as_static, std::string as_local) {
  placements_.push_back({std::move(as_static), std::move(as_local)});
  return static_cast<int>(placements_.size()) - 1;
}

// The declarations of the outermost level all come before any function, and the main function's
// block head before its statements, whenever they are written.
void Levels::settle_places() {
  for (const Placement& placement : placements_) {
    if (placement.reached)
      declaration(global_level, placement.static_text);
    else
      block_head(global_level, placement.local_text);
  }
}

void Levels::code(int level, std::string_view line) {
  if (streams_.holds(code_stream(level)) > 0)
    streams_.put_line(code_stream(level), line);
  else
    streams_.put_line(code_stream(level), written_out(line));
}

void Levels::put_code_start(std::string_view piece) {
  streams_.put(code_stream(current()), written_out(piece));
}

std::size_t Levels::put_revisable_code(std::string_view piece) {
  return streams_.put_revisable(code_stream(current()), piece);
}

void Levels::hold_code() { streams_.hold(code_stream(current())); }

std::string Levels::release_code() { return streams_.release(code_stream(current())); }

void Levels::put_code(std::string_view lines) {
  if (code_holds() > 0)
    streams_.put(code_stream(current()), lines);
  else
    streams_.put(code_stream(current()), written_out(lines));
}

std::size_t Levels::code_holds() const { return streams_.holds(code_stream(current())); }

std::size_t Levels::held_code_size() const { return streams_.held_size(code_stream(current())); }

void Levels::block_head(int level, std::string_view line) {
  streams_.put_line(block_head_stream(level), without_proof_marks(line));
}

void Levels::declaration(int level, std::string_view line) {
  streams_.put_line(declarations_stream(level), without_proof_marks(line));
}

void Levels::label_setup(int level, std::string_view line) {
  open_[level].has_jump_buffer = true;
  streams_.put_line(label_stream(level), without_proof_marks(line));
}

}  // namespace vantel::codegen
