// grammar_assembler GRAMMAR OUTPUT: turns the text of the grammar into the C++ of its table. It
// lays the rules out and resolves their names; the names of symbols and actions are left for the
// compiler to look up, so the enumerations stay the one place that numbers them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the fields of an instruction can hold.
constexpr std::size_t max_skip = 31;
constexpr std::size_t max_sets = 128;
constexpr std::size_t max_instructions = 4096;

using Words = std::vector<std::string>;

struct Rule {
  std::string name;
  std::vector<Words> alternatives;  // A jump is the one word "->name".
};

struct Set {
  std::string name;
  Words members;
};

struct Source {
  std::vector<Rule> rules;
  std::vector<Set> sets;
};

void require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

// Gives the file as one flat run of words, so a line break means nothing except that it ends a
// comment begun with #.
Words read_words(const char* path) {
  std::ifstream file(path);
  require(file.is_open(), "cannot be read");
  Words words;
  for (std::string line; std::getline(file, line);) {
    std::istringstream text(line.substr(0, line.find('#')));
    for (std::string word; text >> word;) {
      // An arrow written apart from its name, as in "-> unit", is joined to it to make the one
      // word "->unit".
      if (!words.empty() && words.back() == "->") {
        words.back() += word;
      } else {
        words.push_back(word);
      }
    }
  }
  return words;
}

Source parse(const Words& words) {
  Source source;
  for (auto start = words.begin(); start != words.end();) {
    // The search starts past the keyword itself. The words rule and set end a definition wherever
    // they stand, so neither can be used as a name inside one.
    const auto end = std::find_if(start + 1, words.end(), [](const std::string& word) {
      return word == "rule" || word == "set";
    });
    require(end - start > 3 && start[2] == "=", "\"" + *start + " name = ...\" expected");
    if (*start == "set") {
      source.sets.push_back({start[1], Words(start + 3, end)});
    } else {
      Rule& rule = source.rules.emplace_back(Rule{start[1]});
      // Starting at the equals sign lets it open the first alternative as a bar opens the next: "=
      // a | b c" gives one of one word and one of two.
      for (auto word = start + 2; word != end; ++word) {
        if (*word == "=" || *word == "|") {
          rule.alternatives.emplace_back();
        } else {
          rule.alternatives.back().push_back(*word);
        }
      }
    }
    start = end;
  }
  return source;
}

// "BEGIN" gives Symbol::bold_begin, while a name that starts with a small letter is kept as it
// stands.
std::string symbol_text(std::string name) {
  if (!std::isupper(static_cast<unsigned char>(name[0]))) return "Symbol::" + name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "Symbol::bold_" + name;
}

// "unit.begin" is UnitAction::begin.
std::string action_text(std::string name) {
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name.replace(name.find('.'), 1, "Action::");
}

bool is_test(const std::string& item) { return item[0] == '!' || item[0] == '?'; }

// Works in two passes. The constructor gives each rule its position and each set its number; text
// then writes the instructions, so a rule may be named before it is laid out. The source is held
// by reference and must outlive the object.
class Assembler {
 public:
  explicit Assembler(const Source& source) : source_(source) {
    std::size_t position = 0;
    for (const Rule& rule : source.rules) {
      require(rules_.emplace(rule.name, position).second, "two rules are named " + rule.name);
      // Every word becomes one instruction, so a rule whose alternatives have 2 and 3 words puts
      // the next rule 5 further on.
      for (const Words& alternative : rule.alternatives) position += alternative.size();
    }
    for (const Set& set : source.sets)
      require(sets_.emplace(set.name, sets_.size()).second, "two sets are named " + set.name);
    require(position <= max_instructions && sets_.size() <= max_sets, "too large");
  }

  std::string text() const {
    std::string text =
        "// Made from brix.grammar.\n"
        "#include \"quarvel/frontend/syntax/grammar.h\"\n"
        "#include \"quarvel/frontend/syntax/actions.h\"\n"
        "namespace vantel::frontend {\n"
        "using I = Instruction;\n"
        "constexpr Instruction instructions[] = {\n";
    for (const Rule& rule : source_.rules)
      for (const Words& alternative : rule.alternatives)
        text += alternative_text(rule, alternative);
    text += "};\nconstexpr SymbolSet sets[] = {\n";
    for (const Set& set : source_.sets) text += "  " + set_text(set) + ",\n";
    return text + "};\nconstinit const Grammar SYNTAXTABLE{instructions, sets};\n}\n";
  }

 private:
  std::string alternative_text(const Rule& rule, const Words& items) const {
    require(!items.empty() && items.size() <= max_skip, "empty or overlong in " + rule.name);
    // This compares addresses, so items has to be the element of the rule itself and not a copy.
    const bool last_alternative = &items == &rule.alternatives.back();
    const auto guard = std::find_if(items.begin(), items.end(), is_test);
    require(last_alternative || guard != items.end(), "an alternative has no test in " + rule.name);

    std::string text;
    for (auto item = items.begin(); item != items.end(); ++item) {
      // The distance runs from the first test past the end of the alternative: with four items and
      // that test second, it is 3. Other tests, and those of the last alternative, get 0.
      const auto skip = item == guard && !last_alternative ? items.end() - item : 0;
      text += "  " + item_text(*item, skip, item + 1 == items.end()) + ",  // " + rule.name + "\n";
    }
    return text;
  }

  std::string item_text(const std::string& item, std::ptrdiff_t skip, bool last) const {
    const auto kind = [last](const std::string& name) {
      // The last item carries the return in its own kind, which keeps to one instruction a word.
      return "I::Kind::" + name + (last ? "_return, " : ", ");
    };
    if (is_test(item)) {
      const std::string start = kind(item[0] == '!' ? "accept" : "peek") + std::to_string(skip);
      const auto set = sets_.find(item.substr(1));
      if (set == sets_.end()) return "I::test(" + start + ", " + symbol_text(item.substr(1)) + ")";
      return "I::test_set(" + start + ", " + std::to_string(set->second) + ")";
    }
    if (item.find('.') != std::string::npos)
      return "I::act(" + kind("action") + action_text(item) + ")";

    const bool jump = item.starts_with("->");
    // Fails both for a jump in the middle and for a plain rule name at the end, since a transfer
    // has no form here that also returns.
    require(jump == last, item + ": an alternative may end in a jump, but not in a call");
    const auto rule = rules_.find(jump ? item.substr(2) : item);
    require(rule != rules_.end(), item + ": no such rule");
    return std::string("I::transfer(I::Kind::") + (jump ? "jump, " : "call, ") +
           std::to_string(rule->second) + ")";
  }

  std::string set_text(const Set& set) const {
    const Words& words = set.members;
    const bool all_but = words.size() > 2 && words[0] == "all" && words[1] == "but";
    std::string text = "SymbolSet{";
    std::string taken_in;
    for (auto member = words.begin() + (all_but ? 2 : 0); member != words.end(); ++member) {
      const auto inner = sets_.find(*member);
      if (inner == sets_.end()) {
        text += symbol_text(*member) + ", ";
      } else {
        // A set inside a set is written out in full, and any complement is then taken of the whole
        // union.
        taken_in += " | " + set_text(source_.sets[inner->second]);
      }
    }
    return (all_but ? "~(" : "(") + text + "}" + taken_in + ")";
  }

  const Source& source_;
  std::map<std::string, std::size_t> rules_;  // The position of each.
  std::map<std::string, std::size_t> sets_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: grammar_assembler GRAMMAR OUTPUT\n", stderr);
    return 1;
  }
  try {
    const Source source = parse(read_words(argv[1]));
    // The text is complete before the output is opened, so an error in the grammar leaves an
    // existing output file as it was.
    const std::string text = Assembler(source).text();
    std::ofstream output(argv[2]);
    // Flushing here makes a failed write show in the stream's state, which the destructor would
    // not report.
    require(bool(output << text << std::flush), std::string(argv[2]) + " cannot be written");
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
}
