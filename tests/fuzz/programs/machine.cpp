/*
 * Runs phrases over a store of cells and throws Undefined when a result would depend on order, on
 * scope, or on an unset or since changed cell. An attempt resets the fuel and the logs, runs its
 * phrase and, on Undefined, rolls back from the copies that write saved. Reads and writes go to
 * one access log, which collaterally and assign cut at marks and search for conflicts. Cells,
 * bindings and closures sit in deques that only grow, so pointers to them stay valid. The clock
 * now_ never goes back, even after a rollback, so times stay comparable.
 */
#include "tests/fuzz/programs/machine.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace oracle {
namespace {

// The decrement comes before the test in step, so 4000 admits 3999 steps.
constexpr int fuel_per_phrase = 4000;
constexpr std::size_t max_elements = 64;

// Gives a variable its value back, however its range is left.
template <class T>
class Restored {
 public:
  Restored(T& variable, T meanwhile) : variable_(variable), old_(variable) { variable = meanwhile; }
  ~Restored() { variable_ = old_; }

 private:
  T& variable_;
  T old_;
};

int scope_of(const Value& value);

int scope_of_contents(const Cell* cell) {
  int scope = scope_of(cell->value);
  for (const Cell* field : cell->fields) scope = std::max(scope, scope_of_contents(field));
  return scope;
}

int scope_of(const Value& value) {
  // A transient name gets the largest int, so the scope tests of in_range and assign both refuse
  // it.
  if (value.name)
    return value.name->transient ? std::numeric_limits<int>::max() : value.name->scope;
  int scope = value.routine ? value.routine->scope : 0;
  for (const Value& part : value.parts) scope = std::max(scope, scope_of(part));
  for (const Cell* cell : value.row.cells) scope = std::max(scope, scope_of_contents(cell));
  return scope;
}

void mark_taken(Value& value, Time time) {
  // The earliest time wins: a row taken at 5 and read again as of 9 stays at 5.
  value.row.taken = std::min(value.row.taken, time);
  for (Value& part : value.parts) mark_taken(part, time);
}

}  // namespace

bool Machine::attempt(const Action& phrase, bool& faulted) {
  faulted = false;
  try {
    // The fault is caught inside the inner attempt, which then sees a normal return and keeps the
    // writes and output. Rethrown, it is an Undefined like the others and is rolled back.
    const bool done = attempt([&](Machine& m) {
      try {
        return phrase(m);
      } catch (const SubscriptFault&) {
        if (!faults_allowed_) throw;
        faulted = true;
        return Value{};
      }
    });
    // A fault skips whatever the phrase would have done to withdraw the permission, so it is
    // withdrawn here on each way out.
    faults_allowed_ = false;
    return done;
  } catch (...) {
    faults_allowed_ = false;
    throw;
  }
}

bool Machine::attempt(const Action& phrase) {
  fuel_ = fuel_per_phrase;
  accesses_.clear();
  overwritten_.clear();
  Binding* const environment = environment_;
  const std::size_t printed = output_.size();
  try {
    phrase(*this);
    return true;
  } catch (const Undefined&) {
    // Newest first, so that a cell written twice, from 1 to 2 to 3, goes back to 2 and then to 1.
    for (; !overwritten_.empty(); overwritten_.pop_back())
      *overwritten_.back().first = overwritten_.back().second;
    environment_ = environment;
    output_.resize(printed);
    return false;
  }
}

// If one action jumps, the others may or may not have been elaborated: they must have no effect.
Values Machine::collaterally(const std::vector<Action>& actions) {
  const Time start = now_;
  // Writes to cells born during these actions are invisible outside and do not count. The printer
  // was born at 0, so printing does.
  const auto is_effect = [&](Access access) { return access.writes && access.cell->born <= start; };
  std::vector<std::size_t> marks{accesses_.size()};
  std::optional<Jump> jump;
  bool effects = false;
  Values values;
  for (const Action& action : actions) {
    try {
      values.push_back(action(*this));
      effects |= std::any_of(accesses_.begin() + marks.back(), accesses_.end(), is_effect);
    } catch (const Jump& taken) {
      require(!jump, "two jumps at once");
      jump = taken;
    }
    marks.push_back(accesses_.size());
  }
  // Each logged write advances the clock, so an unmoved clock means there were only reads, which
  // cannot conflict.
  if (now_ != start) require_independence(marks);
  if (!jump) return values;
  require(!effects, "a jump beside an effect");
  throw *jump;
}

// The accesses between each mark and the next are those of one action.
void Machine::require_independence(const std::vector<std::size_t>& marks) const {
  std::unordered_map<const Cell*, bool> written_earlier;
  for (std::size_t k = 1; k < marks.size(); ++k) {
    for (std::size_t i = marks[k - 1]; i < marks[k]; ++i)
      if (const auto earlier = written_earlier.find(accesses_[i].cell);
          earlier != written_earlier.end())
        require(!earlier->second && !accesses_[i].writes, "the order matters");
    // Merged only after the whole action is checked, since an action may read and write the same
    // cell itself.
    for (std::size_t i = marks[k - 1]; i < marks[k]; ++i)
      written_earlier[accesses_[i].cell] |= accesses_[i].writes;
  }
}

Value Machine::in_range(const Action& action) {
  const Restored environment(environment_, environment_);
  const Restored depth(depth_, depth_ + 1);
  Value yield = action(*this);
  // Tested while the depth is still raised: called at depth 2, this refuses scope 3, that of the
  // range's own variables, and lets 2 through.
  require(scope_of(yield) < depth_, "yielded out of its scope");
  return yield;
}

Binding& Machine::bind(int symbol, Value value) {
  bindings_.push_back({symbol, std::move(value), depth_, environment_});
  return *(environment_ = &bindings_.back());
}

Binding& Machine::lookup(int symbol) const {
  // The innermost binding wins. The symbol must be bound in this chain, as only a match ends the
  // walk.
  Binding* binding = environment_;
  while (binding->symbol != symbol) binding = binding->outer;
  return *binding;
}

Value Machine::close(decltype(Closure::body) body, const std::vector<int>& outer_symbols,
                     const std::set<int>& copied) {
  int scope = 0;
  for (int symbol : outer_symbols) {
    const Binding& binding = lookup(symbol);
    // An integer identity bound at depth 3 adds 0 if copied, but 3 if not.
    scope = std::max(scope, copied.contains(symbol) ? scope_of(binding.value) : binding.scope);
  }
  closures_.push_back({std::move(body), environment_, scope});
  return {.routine = &closures_.back()};
}

Value Machine::call(const Value& procedure, const Values& arguments) {
  constexpr int max_depth = 100;
  require(depth_ < max_depth, "too deep");
  // The body finds its symbols where the routine was made, not where it is called; the depth still
  // counts on from the caller.
  const Restored environment(environment_, procedure.routine->environment);
  return in_range([&](Machine&) { return procedure.routine->body(*this, arguments); });
}

Cell* Machine::new_cell(Cell cell) {
  cell.born = ++now_;
  return &cells_.emplace_back(std::move(cell));
}

Cell* Machine::generate(Mode mode, int scope, bool transient) {
  Cell cell{.scope = scope, .transient = transient};
  if (mode->is(Kind::structure))
    for (Mode field : mode->parts) cell.fields.push_back(generate(field, scope, transient));
  if (mode->is(Kind::row)) {
    int count = 1;
    for (Bounds bounds : mode->bounds) count *= bounds.extent();
    cell.value.row.bounds = mode->bounds;
    while (count-- > 0) cell.value.row.cells.push_back(generate(mode->inner, scope, transient));
    // The row itself counts as set at once, while its scalar elements stay unset until assigned.
    cell.written = now_;
  }
  return new_cell(std::move(cell));
}

Value Machine::fetch(Cell* name) {
  require(name, "NIL is followed");
  // Logs all fields and elements as read, because read logs no elements of a row.
  touch(name);
  return read(name, now_);
}

void Machine::touch(const Cell* cell) {
  accesses_.push_back({cell, false});
  for (const Cell* field : cell->fields) touch(field);
  for (const Cell* element : cell->value.row.cells) touch(element);
}

Value Machine::read(Cell* cell, Time as_of) {
  Value value = cell->value;
  for (Cell* field : cell->fields) value.parts.push_back(read(field, as_of));
  if (!cell->fields.empty()) return value;
  // An unset cell needs its own test: a row made by make_row has for_ever as its time, which the
  // comparison alone would accept.
  require(cell->written != for_ever && cell->written <= as_of, "unset, or changed since taken");
  accesses_.push_back({cell, false});
  mark_taken(value, as_of);
  return value;
}

void Machine::write(Cell* cell, Value value) {
  // The copy must be saved before the cell changes, or the rollback would restore the new value.
  overwritten_.emplace_back(cell, *cell);
  accesses_.push_back({cell, true});
  cell->value = std::move(value);
  cell->written = ++now_;
}

// Since the source shares its elements, it may overlap the destination. The kit allows for that
// only in a row whose elements hold no rows.
void Machine::assign(Cell* name, const Value& value, Mode mode) {
  require(name, "NIL is assigned to");
  require(scope_of(value) <= name->scope, "assigned out of its scope");
  const std::size_t start = accesses_.size();
  // Copying in full first keeps the writes from altering elements still to be read, and checks
  // each element's age.
  const Value copy = copy_of(value);
  const std::size_t copied = accesses_.size();
  store(name, copy, mode);
  if (!mode->is(Kind::row) || mode->inner->holds(Kind::row))
    require_independence({start, copied, accesses_.size()});
}

Value Machine::copy_of(Value value) {
  for (Value& part : value.parts) part = copy_of(part);
  if (value.row.bounds.empty()) return value;
  Values copies;
  for (const Value& element : elements(value.row)) copies.push_back(copy_of(element));
  return make_row(value.row.bounds, copies);
}

void Machine::store(Cell* cell, const Value& value, Mode mode) {
  step();
  for (std::size_t i = 0; i < cell->fields.size(); ++i)
    store(cell->fields[i], value.parts[i], mode->parts[i]);
  if (mode->is(Kind::structure)) return;
  if (!mode->is(Kind::row)) return write(cell, value);

  // The old cells only give the count here: each is replaced by a fresh transient one, so 3
  // elements can follow 5.
  if (mode->flexible) {
    Row row{value.row.bounds, value.row.cells};
    for (Cell*& element : row.cells) element = generate(mode->inner, cell->scope, true);
    write(cell, {.row = row});
  }
  const Row& row = cell->value.row;
  require(row.bounds == value.row.bounds, "the bounds differ");
  // Elements are taken without a check of their age, which relies on the value coming from
  // copy_of.
  for (std::size_t i = 0; i < row.cells.size(); ++i)
    store(row.cells[i], value.row.cells[i]->value, mode->inner);
}

Value Machine::make_row(std::vector<Bounds> bounds, const Values& elements) {
  require(elements.size() <= max_elements, "too large");
  Row row{std::move(bounds), {}};
  // Written at 0, an element passes as set for whatever time its row was taken.
  for (const Value& element : elements)
    row.cells.push_back(new_cell({.value = element, .written = 0}));
  return {.row = row};
}

Values Machine::elements(const Row& row) {
  Values values;
  for (Cell* cell : row.cells) values.push_back(element(row, cell));
  return values;
}

const Row& Machine::row_of(Cell* name) {
  require(name, "NIL is sliced");
  // Only the row's own cell is logged, so slicing does not conflict with a write to one of its
  // elements.
  accesses_.push_back({name, false});
  return name->value.row;
}

Cell* Machine::name_of(Row part, const Cell& whole) {
  // Worked out before the part is moved from. The new cell shares the element cells, so assigning
  // through it changes the whole.
  const bool transient = whole.transient || std::ranges::any_of(part.cells, &Cell::transient);
  return new_cell({{.row = std::move(part)}, {}, whole.scope, transient, 0, 0});
}

void Machine::print(const std::string& text) {
  ++now_;
  accesses_.push_back({&printer_, true});
  output_ += text;
}

}  // namespace oracle
