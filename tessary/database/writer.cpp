/*
 * Turns a project into the text of its database files, built up in one string by a Writer that
 * starts it with the Version line. The main file takes the Initialise lines and the environment's
 * definitions, then either the modules or a Detach line, and last the attributes, which stay there
 * even when the modules have a file of their own. Room is measured from line_start_, which moves
 * only in line(), so a line has to be ended through it.
 */
#include "tessary/database/writer.h"

#include <algorithm>

#include "tessary/database/reader.h"

namespace kv {
namespace {

constexpr int line_width = 80;

class Writer {
 public:
  Writer() { line("Version ", format_version); }

  std::string finish() { return std::move(text_); }

  template <typename... Pieces>
  void line(const Pieces&... pieces) {
    put(pieces..., '\n');
    line_start_ = text_.size();
  }

  void initialise_records(const Project& project) {
    for (const SymbolRecord* symbol : project.symbols.group(initialise_prefix))
      if (symbol->local && !project.files.nested_initialise_symbols.contains(symbol->name))
        line("Initialise ", symbol->value);
  }

  void define_records(const SymbolTable& symbols, Origin origin) {
    for (const SymbolRecord& symbol : symbols.all())
      if (symbol.origin == origin) define_record(symbol);
  }

  void module_part(const Project& project) {
    define_records(project.symbols, Origin::module_data);
    for (const ModuleRecord* module : project.modules) {
      module_record(*module);
      if (!module->uses.empty()) uses_record(module->uses);
    }
  }

  // The flags hold one sign for each attribute in the order of all_attributes, and the values
  // follow in that order for the plus signs alone. A module with no attributes gets no record.
  void attribute_record(const Project& project, const ModuleRecord& module) {
    std::string flags;
    for (const Attribute attribute : all_attributes)
      flags += module.attributes.has(attribute) ? '+' : '-';
    if (flags.find('+') == flags.npos) return;

    put("Attribute ", module.name, ' ', flags);
    for (const Attribute attribute : all_attributes) {
      if (!module.attributes.has(attribute)) continue;
      const std::string value = ' ' + project.attribute_value(module, attribute);
      if (room_left() < value.size()) line();
      put(value);
    }
    line();
  }

 private:
  template <typename... Pieces>
  void put(const Pieces&... pieces) {
    ((text_ += pieces), ...);
  }

  // What is left of the line when `reserved` columns are kept free.
  std::size_t room_left(int reserved = 0) const {
    const std::size_t width = line_width - reserved;
    // The std::min keeps the unsigned subtraction from wrapping when the line is already over its
    // width.
    return width - std::min(width, text_.size() - line_start_);
  }

  // Take a value of 100 characters for a symbol named lib. The opening fills 12 columns and
  // goes_on needs 2, so the first 66 characters bring the line to column 80. The next line starts
  // with a quote and has room for 77, enough for the remaining 34.
  void define_record(const SymbolRecord& symbol) {
    constexpr std::string_view goes_on = "\"~";
    put("Define ", symbol.name, " \"");
    std::string_view rest = symbol.value;
    for (std::size_t room; rest.size() > (room = room_left(goes_on.size()));) {
      line(rest.substr(0, room), goes_on);
      put('"');
      rest.remove_prefix(room);
    }
    line(rest, '"');
  }

  void module_record(const ModuleRecord& module) {
    put(module.decs ? "Decs " : "Prog ", module.name, ' ', std::to_string(module.level), ' ');
    if (module.source.empty()) return line('?');
    line(module.source, ' ', module.star.text(), module.star.conditional() ? " " : "");
  }

  void uses_record(const Links& uses) {
    constexpr std::size_t room_after_name = 1;
    constexpr std::size_t room_after_starred_name = 4;
    put("Uses");
    char separator = ' ';
    for (const ModuleLink& use : uses) {
      // The separator goes out before the room is measured, so a comma ends the old line and never
      // begins the new one. With 5 columns left, an unstarred name of 5 letters needs 6, counting
      // the comma or full stop after it, and moves down.
      put(std::exchange(separator, ','));
      const std::size_t after = use.star.conditional() ? room_after_starred_name : room_after_name;
      if (room_left() < use.module->name.size() + after) {
        line();
        put("     ");
      }
      put(use.module->name, use.star.text());
    }
    line('.');
  }

  std::string text_;
  std::size_t line_start_ = 0;
};

}  // namespace

std::string main_file_text(const Project& project, const std::string& detached_name) {
  Writer out;
  out.initialise_records(project);
  out.define_records(project.symbols, Origin::environment);
  if (detached_name.empty())
    out.module_part(project);
  else
    out.line("Detach ", detached_name);
  for (const ModuleRecord* module : project.modules) out.attribute_record(project, *module);
  return out.finish();
}

std::string detached_file_text(const Project& project) {
  Writer out;
  out.module_part(project);
  return out.finish();
}

std::string new_file_text(const std::string& initialise_name) {
  Writer out;
  if (!initialise_name.empty()) out.line("Initialise ", initialise_name);
  return out.finish();
}

}  // namespace kv
