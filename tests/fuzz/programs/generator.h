// The writer of random phrases. Each production is asked for a unit of some mode, and builds it
// from smaller ones that it asks for in turn. One that does not suit the mode, or finds nothing in
// scope to work with, gives nothing, and another is tried.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/programs/unit.h"

namespace oracle {

enum class Role { identifier, operator_, label };

struct Symbol {
  int number;  // Later symbols have higher ones.
  Role role;
  std::string name;
  Mode mode;
  int priority = 0;
};

struct Generator {
  Generator(std::uint64_t seed, bool long_sizes) : dice(seed), modes(dice, long_sizes) {}

  Symbol new_symbol(Role role, Mode mode);
  // Notes the use of a symbol in each routine text that it lies outside.
  void use(const Symbol& symbol);
  void note_call() { suits_library &= !routines.empty(); }
  std::vector<Symbol> visible(Role role) const;
  // Faults hide where phrases meet in one variable, so the symbol last used is the most likely.
  Symbol favourite(const std::vector<Symbol>& candidates);
  Mode any_mode() { return dice.pick(modes.palette()); }
  // One of the program's modes that passes the test, or null.
  Mode any_mode(const std::function<bool(Mode)>& test);

  struct OpenRoutine {
    int first_symbol;
    std::set<int> outer_symbols;
    std::set<int> copied;  // Those of them that the routine keeps its own copy of.
    bool yields_names;     // Its result may hold a name, or a routine that holds one.
  };
  // Whether the names made now must lie on the heap. A routine whose result may hold a name makes
  // all its own there, so that none of its yields can hold a name local to it, on any path, whether
  // or not it is ever called.
  bool names_on_heap() const { return !routines.empty() && routines.back().yields_names; }

  Dice dice;
  Modes modes;
  std::vector<Symbol> symbols;  // Those in scope.
  int symbol_count = 0;
  int open_bounds = 0;  // No mode may be declared within the bounds of a declarer.
  int last_used = 0;    // The number of that symbol.
  std::vector<OpenRoutine> routines;
  std::vector<Mode> shown;  // The modes that have a procedure to print them, parts first.

  // Outside its routine texts a DECS module may call nothing, nor use another module's names.
  int last_imported = 0;
  bool suits_library = true;
  bool in_library = false;
  bool may_call() const { return !in_library || !routines.empty(); }
  std::set<int> gathered;        // The rows of routines that loops have made.
  std::map<int, int> row_roots;  // Of identities of rows, the variables whose rows they reach.
  std::vector<Symbol> counters;  // Of the counted loops whose bodies are being written.
  std::vector<Symbol> stepped;   // The INT variables of the WHILE loops whose bodies are.
  bool uses_marks = false;       // The program then declares a procedure that prints its argument.

  // Units are the simplest of their mode once either of these runs out.
  int depth = 0;
  int budget = 0;
};

// Symbols declared while it exists go out of scope with it.
class Scope {
 public:
  explicit Scope(Generator& g) : g_(g), outer_(g.symbols.size()) {}
  ~Scope() { g_.symbols.resize(outer_); }

 private:
  Generator& g_;
  std::size_t outer_;
};

using Attempt = std::optional<Unit>;

// generator.cpp. A unit of mode VOID is a statement.
Unit any_unit(Generator& g, Mode mode);
Unit statement(Generator& g);
Unit identifier(Generator& g, const Symbol& symbol);
// A name to assign to at once, which may therefore lie within a flexible row.
Unit any_destination(Generator& g, Mode referent);

// scalars.cpp
Unit scalar_denotation(Generator& g, Mode mode);
Unit int_denotation(Generator& g, int value);
Unit int_between(Generator& g, int low, int high);
// The sum or difference of two INTs.
Unit int_sum(const Unit& left, bool adds, const Unit& right);
// The base plus or minus a constant.
Unit int_offset(Generator& g, const Unit& base, int offset);
Attempt conversion(Generator& g, Mode mode);
Attempt widening(Generator& g, Mode mode);
Value checked(Mode mode, __int128 whole);
Value checked(std::complex<long double> number);

// formulas.cpp
Attempt formula(Generator& g, Mode mode);
Attempt comparison(Generator& g, Mode mode);
Attempt short_circuit(Generator& g, Mode mode);
Attempt identity_relation(Generator& g, Mode mode);
Attempt assigning_formula(Generator& g, Mode mode);
Attempt grown_text(Generator& g, Mode mode);
Attempt declared_formula(Generator& g, Mode mode);

// rows.cpp
Unit row_display(Generator& g, Mode mode);
// Gives a row, all of whose lower bounds are 1, those of its mode.
Unit with_own_bounds(const Unit& row);
Unit bound_between(Generator& g, int low, int high);
Unit text_denotation(Generator& g, Mode mode);
Attempt filled_row(Generator& g, Mode mode);
Attempt bound_enquiry(Generator& g, Mode mode);
// UPB or LWB of the row, in one of its dimensions.
Unit bound_of(Generator& g, const Unit& row);

// slices.cpp. Each takes a row or the name of one.
Unit subscripted(Generator& g, const Unit& row);
// The same, by a loop's counter plus or minus a constant in the first place, and by that or by
// denotations in the others, none of which has an effect.
Unit counted_element(Generator& g, const Unit& row);
// The element of the row, or its name, that the subscripts select, one for each dimension.
Unit indexed(Generator& g, const Unit& row, const Units& subscripts);
bool can_slice(Mode from, Mode to);
Unit sliced(Generator& g, const Unit& row, Mode to);
// The same, keeping the first dimensions that fit or the last ones.
Unit sliced(Generator& g, const Unit& row, Mode to, bool from_the_last);
// What is left of it when its first subscript is the `place`th, from 0.
Value cross_section(Machine& m, const Value& row, int place);

// parts.cpp
Attempt part_of_identifier(Generator& g, Mode mode, bool may_be_transient);
Attempt part_of_unit(Generator& g, Mode mode);
Unit call(Generator& g, const Unit& procedure, Units first_arguments = {});
// Some arguments are marked by a call of this, which prints its INT argument and yields it.
inline constexpr char mark_procedure[] = "marked";
// The unit in a clause that first prints a mark, so that the order of elaboration shows.
Unit after_mark(Generator& g, const Unit& unit);
Unit dereferenced(const Unit& name);

// objects.cpp
Unit construction(Generator& g, Mode mode);
Unit assigned(const Unit& name, const Unit& source);
Attempt assignation(Generator& g, Mode mode);
Attempt link_test(Generator& g, Mode mode);

// clauses.cpp
Unit branch(Generator& g, Mode mode);
Units some_phrases(Generator& g, int count);
Unit conditional(Generator& g, const Unit& enquiry, const Unit& then, const Attempt& otherwise);
Attempt closed_clause(Generator& g, Mode mode);
Attempt conditional_clause(Generator& g, Mode mode);
Attempt case_clause(Generator& g, Mode mode);
Attempt conformity_clause(Generator& g, Mode mode);
Attempt labelled_clause(Generator& g, Mode mode);
Unit left_for_own_label(Generator& g, const Unit& rest);
Attempt conditional_jump(Generator& g, Mode mode);

// loops.cpp
Attempt counted_loop(Generator& g, Mode mode);
// A loop that stores into a row by its counter, where the program may end with a subscript fault.
Attempt storing_loop(Generator& g, Mode mode);
Attempt forall_loop(Generator& g, Mode mode);
// decided.cpp. A row of constant bounds and a nest that stores into it, whose subscripts the
// translator can tell to stay within them, or not, where the program may end with a subscript
// fault.
Unit decided_store(Generator& g, Mode mode);
// merges.cpp. A WHILE loop that steps variables as a merge does, and stores into a row of constant
// bounds by subscripts aimed at them, where the program may end with a subscript fault.
Unit aimed_while(Generator& g, Mode mode);
// partitions.cpp. A WHILE loop whose inner loops step its variables further, each one way only, as
// a partition's scans do, and store into a row of constant bounds by them, aimed at the first turn
// where they leave it, behind or ahead. The program ends with a subscript fault there.
Attempt partition_scans(Generator& g, Mode mode);
Attempt empty_forall(Generator& g, Mode mode);
Attempt backward_jump(Generator& g, Mode mode);

// copies.cpp. Rows of one shape, the first phrases of which are declarations of them, and the next
// nests of loops that copy elements among the rows in scope, by their names or by other ones.
Units shared_rows(Generator& g);
Units copying_phrases(Generator& g);

// declarations.cpp. The symbol that is declared comes into scope.
Unit declaration(Generator& g);
Unit identity_declaration(Generator& g, const Unit& source);
Unit variable_declaration(Generator& g, const Unit& source);
// A name of a column of a row variable in scope, if there is one: its elements lie apart, and
// whatever reaches them through it must step over the others.
Attempt column_declaration(Generator& g);
Unit routine_text(Generator& g, Mode mode);
// A routine text whose body `make_body` writes with the parameters in scope.
using RoutineBody = std::function<Unit(const std::vector<Symbol>& parameters)>;
Unit routine_with(Generator& g, Mode mode, const RoutineBody& make_body);
Attempt changed_while_read(Generator& g, Mode mode);
// Each of the routines in the row that the symbol names, called and shown.
Units gathered_calls(Generator& g, const Symbol& gathered);

// refusals.cpp. What the translator must say of the phrase: one message a line, with its severity
// and without the place. Each message names the phrase's first line, or as many lines below it as
// `lines_down` says.
struct Refusal {
  std::string phrase;
  std::string messages;
  std::vector<int> lines_down = {};
};
Refusal denotation_too_big(Generator& g);
Refusal declarer_error(Generator& g);
Refusal value_of_another_mode(Generator& g);
Refusal superfluous_semicolon(Generator& g);
Refusal implied_else(Generator& g);

// showing.cpp
Unit show(Generator& g, const Unit& value);
std::string described(Machine& m, const Value& value, Mode mode);
std::string show_name(const Generator& g, Mode mode);
std::string show_declaration(const Generator& g, Mode mode);

}  // namespace oracle
