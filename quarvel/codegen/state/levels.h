// Nesting levels. Level 0 is the module, and the body of a routine declared at level n is level
// n + 1. Every routine becomes a C function of its own, so each level writes to its own streams,
// and a function's declarations can still be added to when its statements are half written.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quarvel/driver/records/declaration_number.h"

namespace vantel {
class CStreams;
}

namespace vantel::codegen {

inline constexpr int global_level = 0;

class Levels {
 public:
  explicit Levels(CStreams& streams) : streams_(streams), open_(1) {}

  int current() const { return static_cast<int>(open_.size()) - 1; }
  int deepest() const { return deepest_; }
  // The routine whose body the level is.
  DeclarationNumber routine(int level) const { return open_[level].routine; }

  void new_level(DeclarationNumber routine);
  void end_level() { open_.pop_back(); }

  // The braces of the current level's function.
  void open_block();
  void close_block();

  // Each of these writes one line.
  void code(std::string_view line) { code(current(), line); }
  void code(int level, std::string_view line);
  // These two begin the current level's next line, which `code` ends. A revisable piece may be
  // replaced by another of the same length until the file is assembled; it gives its number.
  void put_code_start(std::string_view piece);
  std::size_t put_revisable_code(std::string_view piece);
  void block_head(std::string_view line) { block_head(current(), line); }
  void block_head(int level, std::string_view line);
  // Keeps back the statements of the current level from now on, until `release_code` gives them as
  // a text for `put_code` to write where they belong. Holds nest.
  void hold_code();
  std::string release_code();
  void put_code(std::string_view lines);
  std::size_t code_holds() const;
  std::size_t held_code_size() const;
  // What is written anywhere but into held code loses the marks of subscripts that a loop may yet
  // prove (see c_text.h): each of those is then tested.
  // Outside all functions.
  void declaration(std::string_view line) { declaration(global_level, line); }
  void declaration(int level, std::string_view line);
  // The code that sets a jump buffer, which runs on entry to the level's function.
  void label_setup(int level, std::string_view line);
  bool has_jump_buffer() const { return open_.back().has_jump_buffer; }

  // Every variable declared in a block head is to be named here: should a jump from another
  // function arrive in this one, it must find the variable in memory, not in a stale register.
  void note_local(std::string name) { note_local(current(), std::move(name)); }
  void note_local(int level, std::string name) { open_[level].locals.push_back(std::move(name)); }

  // The outermost level keeps its identifiers in C variables outside all functions. Where its code
  // may run again, in a loop or after a label that a jump may come back to, each time round
  // declares them anew in the same variables; a routine made there must keep its own copy of them,
  // as one made inside a routine does. A Repetition marks such code for as long as it lives.
  class Repetition {
   public:
    // One that `repeats` marks the code translated during its life. Any other marks nothing, but
    // ends with its own life the marks of the labels set meanwhile.
    Repetition(Levels& levels, bool repeats);
    ~Repetition() { levels_.open_[level_].repetitions = outer_; }
    Repetition(const Repetition&) = delete;
    Repetition& operator=(const Repetition&) = delete;

   private:
    Levels& levels_;
    int level_;
    int outer_;
  };
  // A label set here: the rest of the serial clause may run again.
  void note_label() { ++open_.back().repetitions; }
  bool repeats(int level) const { return open_[level].repetitions > 0; }
  // How many loops, and labels, the code that follows lies within at this level.
  int repetitions() const { return open_.back().repetitions; }
  bool declares_anew() const { return current() == global_level && repeats(global_level); }

  // The environment of the current level's routine, a typedef that is written out whole when the
  // routine ends: the outermost level's declarations stream takes other lines meanwhile.
  void environment(std::string line) { environment(current(), std::move(line)); }
  void environment(int level, std::string line) {
    open_[level].environment.push_back(std::move(line));
  }
  std::vector<std::string> take_environment() { return std::move(open_.back().environment); }

  // Returns whether this is the level's first use of something declared outside it.
  bool add_used_at_level(DeclarationNumber d, int level) {
    return open_[level].non_locals.insert(d).second;
  }
  bool uses_non_locals() const { return !open_.back().non_locals.empty(); }

  // The variables into which the current routine reads on entry what the outermost level holds and
  // cannot change while it runs, by the C name of what each holds.
  std::unordered_map<std::string, std::string>& entry_copies() { return open_.back().entry_copies; }
  // The copies of descriptors from which the current function reads their fields, by the C name of
  // each descriptor's own variable (see CEmitter::descriptor_fields).
  std::unordered_map<std::string, std::string>& field_copies() { return open_.back().field_copies; }
  // The copies of procedures that its calls reach with no test of their nonlocals, by the C name of
  // each procedure's own variable (see callable_procedure in codegen/operators/calls.cpp).
  struct CallableCopy {
    std::string copy;
    std::string form;   // What the copy is set to.
    std::string plain;  // The function through which the copy reaches a plain C function.
  };
  std::unordered_map<std::string, CallableCopy>& callable_copies() {
    return open_.back().callable_copies;
  }

  // A row made of a name has that name's own storage, which may be a variable of the C function.
  void note_rowed_name() { open_.back().has_rowed_name = true; }
  bool has_rowed_name() const { return open_.back().has_rowed_name; }

  // A variable of the main program that no routine reaches by its name can be a variable of the
  // main function, which the C compiler may keep in a register: one outside all functions must be
  // stored at every turn of a loop, as any store through a pointer might change it. Whether any
  // routine does is known only at the end, so each is declared in one place or the other then.
  // Returns the number of the placement.
  int place_in_main(std::string as_static, std::string as_local);
  void note_reached_from_routine(int placement) { placements_[placement].reached = true; }
  void settle_places();

 private:
  struct Level {
    DeclarationNumber routine = no_declaration;
    bool has_jump_buffer = false;
    bool has_rowed_name = false;
    int repetitions = 0;
    std::vector<std::string> locals;
    std::vector<std::string> environment;
    std::unordered_set<DeclarationNumber> non_locals;
    std::unordered_map<std::string, std::string> entry_copies;
    std::unordered_map<std::string, std::string> field_copies;
    std::unordered_map<std::string, CallableCopy> callable_copies;
  };

  struct Placement {
    std::string static_text;
    std::string local_text;
    bool reached = false;
  };

  CStreams& streams_;
  std::vector<Level> open_;
  int deepest_ = global_level;
  std::vector<Placement> placements_;
};

}  // namespace vantel::codegen
