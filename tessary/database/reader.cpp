#include "tessary/database/reader.h"

#include <algorithm>
#include <set>

#include "osif/names.h"
#include "osif/process.h"
#include "osif/replace.h"
#include "ostools/basics/text.h"
#include "tessary/failure.h"

namespace kv {
namespace {

using ostools::is_digit;

bool in_line(char c) { return c != '\n'; }
bool in_word(char c) { return c != ' ' && c != '\n'; }

bool in_name(char c) { return is_digit(c) || ostools::is_letter(c) || c == '_'; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The items of a file. A line end may stand before any item, as a blank may, but a mark and a star
// pair follow on the line of what they belong to. Each record ends with an item that it cannot do
// without, or with its line, so that a record that is whole never takes in the next.
class Items {
 public:
  explicit Items(std::string_view text) : rest_(text) {}

  // The next character, whatever it is, and all that `belongs` after it. Empty at the end.
  std::string_view read_item(bool (*belongs)(char)) {
    skip(" \n");
    if (rest_.empty()) return {};
    return take(std::find_if_not(rest_.begin() + 1, rest_.end(), belongs) - rest_.begin());
  }

  bool accept(char mark) {
    skip(" ");
    return rest_.starts_with(mark) && !take(1).empty();
  }

  bool at_line_end() {
    skip(" ");
    return rest_.empty() || rest_.starts_with('\n');
  }

  // A star character is a character of a word; anything else is left to be read.
  StarPair read_star_pair() {
    skip(" ");
    if (rest_.size() < 2 || !StarPair::begins_with(rest_[0]) || !in_word(rest_[1])) return {};
    const std::string_view pair = take(2);
    return {static_cast<StarPair::Kind>(pair[0]), pair[1]};
  }

  // The rest of a line, without the blanks that end it.
  std::string_view read_piece() {
    std::string_view piece = read_item(in_line);
    while (!piece.empty() && is_blank(piece.back())) piece.remove_suffix(1);
    return piece;
  }

 private:
  void skip(std::string_view characters) { take(rest_.find_first_not_of(characters)); }

  std::string_view take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  std::string_view rest_;
};

// The stamp is taken first, so that a write that overtakes the reading is noticed.
std::string read_stamped(DatabaseFiles& files, const std::string& path) {
  if (const std::optional<FileStamp> stamp = file_stamp(path)) files.as_read[path] = *stamp;
  return osif::read_text_file(path, fail_on_error).value();
}

const char* verb_for(Origin origin) {
  if (origin == Origin::environment) return "Read";
  return origin == Origin::module_data ? "Detached" : "Initialise";
}

// Reads one file. `includer` is the reader of the file that named it.
class Reader {
 public:
  Reader(Project& project, const std::string& path, Origin origin, const Reader* includer)
      : project_(project),
        path_(path),
        origin_(origin),
        includer_(includer),
        text_(read_stamped(project.files, path)) {}

  void read_records() {
    project_.console.say(verb_for(origin_), " database file ", path_);
    while (!(keyword_ = items_.read_item(in_name)).empty()) read_record();
  }

 private:
  void read_record() {
    // clang-format off
    if (keyword_ == "Version")         current_ = items_.read_item(in_word) == format_version;
    else if (!current_)                fail_fatally("Database is out of date.");
    else if (keyword_ == "Decs")       read_module().decs = true;
    else if (keyword_ == "Prog")       read_module().decs = false;
    else if (keyword_ == "Uses")       read_uses();
    else if (keyword_ == "Attribute")  read_attributes();
    else if (keyword_ == "Define")     read_definition();
    else if (keyword_ == "Initialise") read_initialise();
    else if (keyword_ == "Detach")     read_detach();
    else if (keyword_ == "Diag")       project_.diagnose = true;
    else if (keyword_ == "Stop")       fail_fatally(std::string(items_.read_item(in_line)));
    else                               reject_record();
    // clang-format on
  }

  [[noreturn]] void reject_record() const {
    fail_fatally("Error in database: " + std::string(keyword_) + " not recognised.");
  }

  // An item of the class whose first character is of the class too, within the record.
  std::string_view require(bool (*belongs)(char)) {
    const std::string_view item = items_.read_item(belongs);
    if (item.empty() || !belongs(item.front())) reject_record();
    return item;
  }

  // A module is recorded once in a file, so that no record can take the place of another.
  ModuleRecord& read_module() {
    const std::string name(require(in_name));
    if (!recorded_.insert(name).second)
      fail_fatally("Error in database: module " + name + " recorded twice.");
    module_ = &project_.modules.find_or_add(name);
    require(is_digit);  // Levels are worked out afresh.
    const bool has_source = !items_.accept('?');
    module_->source = has_source ? require(in_word) : "";
    if (module_->source == "?") reject_record();  // Its question mark must stand on its line.
    module_->star = has_source ? items_.read_star_pair() : StarPair{};
    module_->uses.clear();
    return *module_;
  }

  // The list ends with a full stop, or with its line.
  void read_uses() {
    if (!module_) reject_record();
    do {
      ModuleRecord& used = project_.modules.find_or_add(require(in_name));
      module_->uses.push_back({&used, items_.read_star_pair()});
    } while (items_.accept(','));
    if (!items_.accept('.') && !items_.at_line_end()) reject_record();
  }

  void read_attributes() {
    const std::string name(require(in_name));
    const std::string_view flags = require(in_word).substr(0, std::size(all_attributes));
    ModuleRecord* const module = project_.modules.find_module(name);
    if (!module) {
      project_.files.main_file_stale = true;
      project_.console.say("Attribute: module ", name, " no longer in database.");
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (flags[i] != '+') continue;
      const std::string_view value = require(in_word);
      if (module) module->attributes.set(all_attributes[i], value);
    }
    if (module) module->attributes.mark_saved();
  }

  void read_definition() {
    const std::string name(require(in_word));
    if (!project_.symbols.load_symbol(name, read_define_value(), origin_))
      fail_fatally("Symbol " + name + " is local and cannot be re-defined.");
  }

  // Each piece stands between quotes, so a piece that goes on can never take in the next record.
  std::string read_define_value() {
    std::string value;
    for (bool goes_on = true; goes_on;) {
      std::string_view piece = items_.read_piece();
      goes_on = piece.ends_with('~');
      if (goes_on) piece.remove_suffix(1);
      if (piece.size() < 2 || !piece.starts_with('"') || !piece.ends_with('"')) reject_record();
      value += piece.substr(1, piece.size() - 2);
    }
    return value;
  }

  void read_initialise() {
    const std::string symbol = next_initialise_symbol(project_.files);
    if (origin_ != Origin::environment) project_.files.nested_initialise_symbols.insert(symbol);
    project_.symbols.define_local(symbol, include(database_extension, Origin::initialise_file));
  }

  void read_detach() {
    project_.files.detached_name = include(detached_extension, Origin::module_data);
  }

  // Reads the file that the next word names, and gives that word.
  std::string include(const char* extension, Origin origin) {
    const std::string name(require(in_word));
    require_variables(name, origin == Origin::module_data ? "detached" : "initialise");
    const std::string path = file_path(name, extension);
    if (!file_exists(path))
      fail_fatally(report_not_found(verb_for(origin) + std::string(" file"), name + extension));
    for (const Reader* reader = this; reader; reader = reader->includer_)
      if (osif::same_file(path, reader->path_))
        fail_fatally("Error in database: " + path + " includes itself.");
    Reader(project_, path, origin, this).read_records();
    return name;
  }

  // A name may stand for the value of a variable, which means nothing while it is not set.
  static void require_variables(std::string_view name, const char* kind) {
    for (std::size_t at = name.find('$'); at != name.npos; at = name.find('$', at + 1)) {
      const std::string_view rest = name.substr(at + 1);
      const std::string variable(rest.begin(), std::find_if_not(rest.begin(), rest.end(), in_name));
      if (!variable.empty() && osif::get_env(variable).empty())
        fail_fatally(variable + " must be set to read " + kind + " file " + std::string(name) +
                     ".");
    }
  }

  Project& project_;
  const std::string path_;
  const Origin origin_;
  const Reader* const includer_;
  const std::string text_;
  Items items_{text_};
  std::string_view keyword_;
  bool current_ = false;            // Whether the file has said that it is in this format.
  ModuleRecord* module_ = nullptr;  // The one that a Uses record belongs to.
  std::set<std::string> recorded_;
};

}  // namespace

void read_database_file(Project& project, const std::string& path, Origin origin) {
  Reader(project, path, origin, nullptr).read_records();
}

std::string next_initialise_symbol(DatabaseFiles& files) {
  return std::string(initialise_prefix) + static_cast<char>('0' + ++files.initialise_count);
}

std::string file_path(const std::string& name, const char* default_extension) {
  return osif::expand_file_name(name, default_extension, fail_on_error).whole;
}

}  // namespace kv
