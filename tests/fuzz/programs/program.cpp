#include "tests/fuzz/programs/program.h"

#include <algorithm>
#include <map>
#include <utility>

#include "tests/fuzz/programs/generator.h"

namespace oracle {
namespace {

constexpr std::size_t line_width = 96;
constexpr std::size_t longest_phrase = 1500;
constexpr int units_per_phrase = 30;
constexpr int max_attempts = 50;

constexpr char end_line_declaration[] =
    R"-(PROC VOID newline = ALIEN "c_newline" "#define c_newline() __builtin_printf(""%c"", 10)")-";

// Breaks the lines at blanks outside strings, before a word that would reach past the width.
std::string folded(const std::string& phrase) {
  std::string text;
  std::size_t line_start = 0;
  bool in_string = false;
  for (std::size_t k = 0; k < phrase.size(); ++k) {
    const char c = phrase[k];
    in_string ^= c == '"';
    const std::size_t word = std::min(phrase.find(' ', k + 1), phrase.size()) - k;
    if (c == ' ' && !in_string && text.size() - line_start + word > line_width) {
      text += "\n  ";
      line_start = text.size();
    }
    text += c;
  }
  return text;
}

// What goes into one module.
struct Draft {
  std::vector<std::string> phrases;
  std::vector<std::string> kept;
};

std::string keep_entry(const Symbol& symbol) {
  if (symbol.role != Role::operator_) return symbol.name;
  std::vector<std::string> operands;
  for (Mode mode : symbol.mode->parts) operands.push_back(formal(mode));
  return symbol.name + " (" + join(operands, ", ") + ")";
}

class Writer {
 public:
  // One program in four has LONG LONG in place of SHORT SHORT.
  explicit Writer(std::uint64_t seed) : g_(seed, seed % 4 == 1) { g_.shown = {g_.modes.integer()}; }

  Program write() {
    const int libraries = g_.dice.one_in(3) ? g_.dice.between(1, 2) : 0;
    for (int n = 0; n < libraries; ++n) write_library();
    write_main();
    const std::vector<Refusal> refusals =
        g_.dice.one_in(10) ? refused_phrases() : std::vector<Refusal>{};
    const std::vector<Refusal> warned =
        refusals.empty() && g_.dice.one_in(10) ? warned_phrases() : std::vector<Refusal>{};
    add_prelude(drafts_.front());
    Program program{modules(), machine_.output(), "", "", g_.modes.long_sizes(), faults_};
    if (!refusals.empty()) program.diagnostics = diagnostics(program.modules.back(), refusals);
    if (!warned.empty()) program.warnings = diagnostics(program.modules.back(), warned);
    return program;
  }

 private:
  void write_library() {
    drafts_.emplace_back();
    g_.in_library = true;
    const std::size_t imported = g_.symbols.size();
    g_.last_imported = g_.symbol_count;
    for (int n = g_.dice.between(2, 4); n > 0; --n)
      add([&] { return Units{declaration(g_)}; }, false);
    // Some declarations stay private.
    for (std::size_t k = g_.symbols.size(); k-- > imported;) {
      if (k > imported && g_.dice.one_in(5))
        g_.symbols.erase(g_.symbols.begin() + k);
      else
        drafts_.back().kept.push_back(keep_entry(g_.symbols[k]));
    }
  }

  void write_main() {
    drafts_.emplace_back();
    g_.in_library = false;
    for (const Symbol& symbol : g_.visible(Role::identifier))
      if (g_.gathered.contains(symbol.number))
        add_and_report([&] { return gathered_calls(g_, symbol); });
    for (int n = g_.dice.between(2, 4); n > 0; --n)
      add_and_report([&] { return Units{variable_declaration(g_, any_unit(g_, g_.any_mode()))}; });
    add_and_report([&] { return column_phrases(); });
    if (g_.dice.one_in(2)) add_copying_phrases();
    for (int n = g_.dice.between(4, 7); n > 0; --n)
      add_and_report([&] { return g_.dice.one_in(2) ? Units{statement(g_)} : used_declaration(); });
    seen_.clear();
    report();
    add_last_loop(g_.dice.one_in(2) ? storing_loop : partition_scans);
  }

  // A loop that stores into a row by its counter, and may leave the row's bounds on a turn, which
  // ends the program there. Other output is done by then.
  void add_last_loop(Attempt (*make)(Generator&, Mode)) {
    for (int attempts = 0; attempts < max_attempts; ++attempts) {
      const std::size_t symbols = g_.symbols.size();
      const std::size_t shown = g_.shown.size();
      g_.depth = g_.dice.between(1, 3);
      g_.budget = units_per_phrase;
      const Attempt phrase = make(g_, g_.modes.none());
      if (!phrase) return;
      if (phrase->text.size() <= longest_phrase && machine_.attempt(*phrase, faults_)) {
        drafts_.back().phrases.push_back(enclosed(*phrase).text);
        if (!faults_) report();
        return;
      }
      g_.symbols.resize(symbols);
      g_.shown.resize(shown);
    }
  }

  // Rows that nests of loops copy among, under their own names and others.
  void add_copying_phrases() {
    add_and_report([&] { return shared_rows(g_); });
    for (int n = g_.dice.between(1, 2); n > 0; --n)
      add_and_report([&] { return copying_phrases(g_); });
  }

  // A column of a table, whose elements lie apart, read and changed through its own name. The
  // table is declared first if there is none.
  Units column_phrases() {
    Units phrases;
    Attempt column = column_declaration(g_);
    if (!column) {
      std::vector<Bounds> bounds;
      for (int k = 0; k < 2; ++k) {
        const int lower = g_.dice.between(-1, 2);
        bounds.push_back({lower, lower + g_.dice.between(1, 3)});
      }
      const Mode table = g_.modes.table(g_.modes.integer(), bounds);
      phrases.push_back(variable_declaration(g_, construction(g_, table)));
      column = column_declaration(g_);
    }
    const Unit element = subscripted(g_, identifier(g_, g_.symbols.back()));
    phrases.push_back(*column);
    phrases.push_back(show(g_, element));
    phrases.push_back(assigned(element, construction(g_, element.mode->inner)));
    return phrases;
  }

  // A routine is kept only if it can be called.
  Units used_declaration() {
    Units phrases{declaration(g_)};
    const Symbol symbol = g_.symbols.back();
    const Mode mode = symbol.mode;
    if (mode->is(Kind::name) && mode->inner->is(Kind::row) && !mode->inner->flexible) {
      // An element, reached through the name itself, which may be of a part of a row whose
      // elements lie apart.
      g_.depth = 1;
      phrases.push_back(show(g_, subscripted(g_, identifier(g_, symbol))));
      return phrases;
    }
    if (!mode->is(Kind::procedure)) return phrases;
    g_.depth = 1;
    g_.budget = units_per_phrase;
    const Unit use = symbol.role == Role::operator_ ? *declared_formula(g_, symbol.mode->inner)
                                                    : call(g_, identifier(g_, symbol));
    phrases.push_back(use.mode->is(Kind::none) ? use : show(g_, use));
    return phrases;
  }

  void add_and_report(const std::function<Units()>& make) {
    add(make, true);
    report();
  }

  void add(const std::function<Units()>& make, bool in_program) {
    const int depth = g_.dice.between(2, 5);
    for (int attempts = 0; attempts < max_attempts; ++attempts) {
      const std::size_t symbols = g_.symbols.size();
      const std::size_t shown = g_.shown.size();
      g_.depth = depth;
      g_.budget = units_per_phrase;
      g_.suits_library = true;
      // A phrase that is a range of its own keeps its brackets: what it declares must not reach
      // the phrases that follow it.
      // Where nothing is made, that is tried again too.
      const Units units = make();
      if (!units.empty() && (in_program || g_.suits_library)) {
        const Unit phrase = units.size() == 1 ? enclosed(units[0]) : sequence(units);
        if (phrase.text.size() <= longest_phrase && machine_.attempt(phrase))
          return drafts_.back().phrases.push_back(phrase.text);
      }
      g_.symbols.resize(symbols);
      g_.shown.resize(shown);
    }
  }

  // Shows each identifier whose value is not the one last shown, and ends the line.
  void report() {
    std::string text;
    for (const Symbol& symbol : g_.visible(Role::identifier)) {
      const Unit name = identifier(g_, symbol);
      const Unit value =
          symbol.mode->is(Kind::name) && !symbol.mode->may_be_nil ? dereferenced(name) : name;
      machine_.attempt([&](Machine& m) {
        const std::string now = described(m, value(m), value.mode);
        if (now == std::exchange(seen_[symbol.number], now)) return Value{};
        const Unit shown = show(g_, value);
        text += shown.text + "; ";
        return shown(m);
      });
    }
    machine_.print("\n");
    drafts_.back().phrases.push_back(text + "newline { " + std::to_string(++lines_) + " }");
  }

  // Puts among the phrases of the main module denotations too big for their modes, errors in
  // declarers, which must not hide what is declared around them, values of the wrong mode, or
  // semicolons too many.
  std::vector<Refusal> refused_phrases() {
    const bool in_declarers = g_.dice.one_in(3);
    const bool in_values = !in_declarers && g_.dice.one_in(2);
    const bool in_series = !in_declarers && !in_values && g_.dice.one_in(2);
    return insert_phrases(g_.dice.between(1, in_declarers ? 2 : 3), [&] {
      return in_declarers ? declarer_error(g_)
             : in_values  ? value_of_another_mode(g_)
             : in_series  ? superfluous_semicolon(g_)
                          : denotation_too_big(g_);
    });
  }

  // Puts among them choice clauses whose values may be missing.
  std::vector<Refusal> warned_phrases() {
    return insert_phrases(g_.dice.between(1, 2), [&] { return implied_else(g_); });
  }

  // The phrases are short enough not to be folded. The last phrase stays last: a series ends with
  // a unit.
  std::vector<Refusal> insert_phrases(int count, const std::function<Refusal()>& make) {
    std::vector<Refusal> inserted;
    for (; count > 0; --count) {
      Refusal refusal;
      do refusal = make();
      while (refusal.phrase.size() > line_width);
      inserted.push_back(refusal);
    }
    std::vector<std::string>& phrases = drafts_.back().phrases;
    for (const Refusal& refusal : inserted)
      phrases.insert(phrases.begin() + g_.dice.between(0, static_cast<int>(phrases.size()) - 1),
                     refusal.phrase);
    return inserted;
  }

  static std::string diagnostics(const Module& module, const std::vector<Refusal>& refusals) {
    std::map<std::size_t, const Refusal*> by_place;
    for (const Refusal& refusal : refusals) by_place[module.text.find(refusal.phrase)] = &refusal;
    std::string text;
    for (const auto& [place, refusal] : by_place) {
      const auto line = std::count(module.text.begin(), module.text.begin() + place, '\n') + 1;
      const std::string& messages = refusal->messages;
      std::size_t number = 0;
      for (std::size_t start = 0; start < messages.size(); ++number) {
        const std::size_t end = std::min(messages.find('\n', start), messages.size());
        const int down = number < refusal->lines_down.size() ? refusal->lines_down[number] : 0;
        text += "\"" + module.name + ".a68\", line " + std::to_string(line + down) + ": " +
                messages.substr(start, end - start) + "\n";
        start = end + 1;
      }
    }
    return text;
  }

  void add_prelude(Draft& draft) {
    std::vector<std::string> prelude{end_line_declaration};
    draft.kept.push_back("newline");
    for (Mode mode : g_.modes.declared()) {
      prelude.push_back(mode_declaration(mode));
      draft.kept.push_back(mode->indication);
    }
    for (Mode mode : g_.shown) {
      prelude.push_back(show_declaration(g_, mode));
      draft.kept.push_back(show_name(g_, mode));
    }
    if (g_.uses_marks) {
      const std::string show = show_name(g_, g_.modes.integer());
      prelude.push_back("PROC " + std::string(mark_procedure) + " = (INT x) INT: (" + show +
                        "(x); x)");
      draft.kept.push_back(mark_procedure);
    }
    draft.phrases.insert(draft.phrases.begin(), prelude.begin(), prelude.end());
  }

  std::vector<Module> modules() const {
    std::vector<Module> all;
    std::vector<std::string> used;
    for (const Draft& draft : drafts_) {
      const bool is_main = &draft == &drafts_.back();
      const std::string name = is_main ? main_module : "library" + std::to_string(all.size() + 1);
      std::vector<std::string> phrases;
      for (const std::string& phrase : draft.phrases) phrases.push_back(folded(phrase));
      const std::string body = join(phrases, ";\n");
      const std::string head =
          name + " CONTEXT VOID" + (used.empty() ? "" : " USE ") + join(used, ", ");
      all.push_back({name, is_main ? "PROGRAM " + head + "\nBEGIN\n" + body + "\nEND\nFINISH\n"
                                   : "DECS " + head + " :\n" + body + "\n" +
                                         folded("KEEP " + join(draft.kept, ", ")) + "\nFINISH\n"});
      used.push_back(name);
    }
    return all;
  }

  Generator g_;
  Machine machine_;
  std::vector<Draft> drafts_;
  std::map<int, std::string> seen_;  // How each symbol was last shown.
  int lines_ = 0;
  bool faults_ = false;
};

}  // namespace

Program random_program(std::uint64_t seed) { return Writer(seed).write(); }

}  // namespace oracle
