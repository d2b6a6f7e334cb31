// The input is a database file and, after form feeds, a detached file and an initialise file.
//
// First the reader is held to the records: a file that it takes must say just what was taken, so
// that nothing is ever saved in place of what it held. A record that follows is read as itself, a
// second record of one module is refused, names are names, and what is written reads back the
// same, with a line end before any item. Its levels are those of its uses. Then the project that it
// holds is listed, built and saved.

#include <map>
#include <optional>

#include "ostools/basics/text.h"
#include "tessary/database/levels.h"
#include "tessary/database/reader.h"
#include "tessary/database/writer.h"
#include "tessary/failure.h"
#include "tests/fuzz/inputs/harness.h"
#include "tests/fuzz/inputs/manager.h"

namespace {

using fuzz::require;

bool is_name(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return ostools::is_letter(c) || ostools::is_digit(c) || c == '_';
  });
}

bool is_word(std::string_view text) {
  return !text.empty() && text.find_first_of(" \n") == text.npos;
}

std::string star_text(kv::StarPair star) {
  require(!star.conditional() || (star.character != ' ' && star.character != '\n'),
          "a star character that cannot be written");
  return star.text();
}

// What the files say, in a form that does not depend on the order of the records.
struct Understood {
  std::map<std::string, std::string> modules;
  std::map<std::string, std::string> symbols;

  bool operator==(const Understood&) const = default;
};

Understood understood(const kv::Project& project) {
  Understood what;
  for (const kv::ModuleRecord* module : project.modules) {
    require(is_name(module->name), "a module whose name is not a name");
    require(module->source.empty() || is_word(module->source), "a source that is not a word");
    std::string text = (module->decs ? "Decs " : "Prog ") + module->source + ' ' +
                       star_text(module->star) + " uses";
    for (const kv::ModuleLink& use : module->uses)
      text += ' ' + use.module->name + star_text(use.star);
    for (const kv::Attribute attribute : kv::all_attributes)
      if (module->attributes.has(attribute))
        text += " +" + project.attribute_value(*module, attribute);
    what.modules[module->name] = text;
  }
  for (const kv::SymbolRecord& symbol : project.symbols.all())
    if (symbol.origin == kv::Origin::environment || symbol.origin == kv::Origin::module_data) {
      require(is_word(symbol.name), "a symbol whose name is not a word");
      what.symbols[symbol.name] = symbol.value;
    }
  return what;
}

// The places of a file in the writer's form where an item begins and a line end may stand before
// it: after each blank that comes before an item, but for those before a mark, a star pair or the
// quoted value of a Define, and after each comma of a list of uses.
std::vector<std::size_t> item_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  std::string_view keyword;
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t end = std::min(text.find('\n', line), text.size());
    const std::string_view content = text.substr(line, end - line);
    const bool continued = content.starts_with(' ') || content.starts_with('"');
    if (!continued) keyword = content.substr(0, content.find(' '));
    std::size_t blanks = 0;
    for (std::size_t i = 1; i < content.size(); ++i) {
      const char c = content[i];
      blanks += content[i - 1] == ' ';
      const bool after_blank = content[i - 1] == ' ' && c != ' ' &&
                               std::string_view("?*%,").find(c) == std::string_view::npos;
      const bool after_comma = keyword == "Uses" && content[i - 1] == ',';
      const bool in_value = keyword == "Define" && (continued || blanks > 2);
      if ((after_blank || after_comma) && !in_value) starts.push_back(line + i);
    }
    line = end + 1;
  }
  return starts;
}

// The text with a line end before the items at the chosen places.
std::string broken_at(std::string_view text, const std::vector<std::size_t>& starts,
                      bool (*chosen)(std::size_t)) {
  std::string broken;
  std::size_t from = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!chosen(i)) continue;
    broken.append(text.substr(from, starts[i] - from)) += '\n';
    from = starts[i];
  }
  return broken.append(text.substr(from));
}

// Reads a database file as tessary opens one, and gives back the project, or nothing if the file
// is refused.
class Reading {
 public:
  explicit Reading(const std::string& path) {
    try {
      kv::read_database_file(project_, path, kv::Origin::environment);
      read_ = true;
    } catch (const kv::Failure&) {
    }
  }

  bool read() const { return read_; }
  const kv::Project& project() const { return project_; }
  kv::Project& project() { return project_; }

 private:
  ostools::Toolkit toolkit_{{}, [] { return ""; }};
  kv::Dialogue console_{toolkit_};
  kv::Project project_{console_};
  bool read_ = false;
};

// A module that takes part is one above the highest of those it uses, unless it lies on a cycle of
// uses, and the list is in the order of the levels.
void check_levels(kv::Project& project) {
  project.modules.build_used_by();
  kv::level_analysis(project, kv::NewCycle::warns);
  const std::string& stars = project.symbols[kv::Setting::default_star_chars];
  int previous = 0;
  for (const kv::ModuleRecord* module : project.modules) {
    require(module->level >= previous, "the modules are not in the order of their levels");
    previous = module->level;
    int highest = 0;
    for (const kv::ModuleLink& use : module->uses)
      if (use.star.applies(stars)) highest = std::max(highest, use.module->level);
    if (module->recursive) continue;
    if (module->level == 0)
      require(highest == 0 && !module->star.applies(stars),
              "a module that takes part has no level");
    else
      require(module->level == highest + 1, "a level is not one above those of the modules used");
  }
  require(project.max_level == previous, "the maximum level is not the highest");
}

constexpr const char* trial = "trial.kvd";
constexpr std::string_view sentinel_name = "fuzz_sentinel_record";

// False if the file is refused, as tessary then refuses it before it reads a command.
bool check_reader(std::string_view main_file) {
  fuzz::write_file(trial, main_file);
  Reading first(trial);
  if (!first.read()) return false;
  const Understood before = understood(first.project());

  // Written in one file, what was read reads back the same, also with line ends before its items:
  // before all of them, and before every other one.
  const std::string written = kv::main_file_text(first.project(), "");
  const std::vector<std::size_t> starts = item_starts(written);
  for (bool (*chosen)(std::size_t) :
       {+[](std::size_t) { return false; }, +[](std::size_t) { return true; },
        +[](std::size_t i) { return i % 2 == 0; }, +[](std::size_t i) { return i % 2 == 1; }}) {
    fuzz::write_file(trial, broken_at(written, starts, chosen));
    const Reading again(trial);
    require(again.read(), "what was written cannot be read");
    require(understood(again.project()) == before, "what was written reads back otherwise");
  }

  // A record that follows is read as itself.
  const std::string sentinel = "\nDefine " + std::string(sentinel_name) + " \"s\"\nDecs " +
                               std::string(sentinel_name) + " 0 s.a68\n";
  fuzz::write_file(trial, std::string(main_file) + sentinel);
  const Reading followed(trial);
  if (followed.read()) {
    Understood after = understood(followed.project());
    require(after.symbols[std::string(sentinel_name)] == "s" &&
                after.modules[std::string(sentinel_name)] == "Decs s.a68  uses",
            "a record that follows is taken in by another");
    after.symbols.erase(std::string(sentinel_name));
    after.modules.erase(std::string(sentinel_name));
    require(after == before, "a record that follows changes what came before it");

    fuzz::write_file(trial,
                     std::string(main_file) + sentinel + sentinel.substr(sentinel.find("Decs")));
    require(!Reading(trial).read(), "a second record of a module replaces the first");
  }

  check_levels(first.project());
  return true;
}

}  // namespace

void fuzz::try_input(std::string_view input) {
  lay_out_project(input, {"modules.kvd", "modules.aux", "kit.kvd"});
  if (!check_reader(read_file("modules.kvd"))) return;
  write_file("commands.kvi",
             "SETQUERY off\nSHOWMODULE\nSHOWSYMBOL\nSHOWENVIRON\nSHOWVERSION\nANALYSELEVELS\n"
             "ANALYSEUSAGE\nSPECCHANGE base\nREBUILD calc\nSHOWPENDING\nGO\nDEFINE x y\nEXIT\n");
  run_manager();
}
