/*
 * Builds the options of a run from the environment and then the command line, so that an option
 * can override or extend what a variable set. The words pass through one scan, and a table gives
 * for each option word the function that obeys it and takes its arguments from the scan. The same
 * table serves the module information: the settings on which users depend are turned into option
 * words and back by obeying options on a scan without words.
 */
#include "quarvel/driver/options/command_line.h"

#include <algorithm>
#include <utility>

#include "osif/process.h"
#include "osif/startup.h"
#include "osif/text.h"
#include "quarvel/driver/output/unique_names.h"

namespace vantel {
namespace {

// Only digits and capital letters are flags; any other character ends the run with `complaint`,
// which differs for the environment and the command line.
void set_star_edit(StarEditFlags& flags, std::string_view letters, bool on, Message complaint) {
  for (char c : letters) {
    const bool is_flag_letter = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (!is_flag_letter) fatal_message(complaint, {std::string(1, c)});
    flags.set(c, on);
  }
}

// The colon-separated parts of `list`, empty ones included, and then `last`.
SearchPath search_path(std::string_view list, const std::string& last) {
  SearchPath path;
  // The list "a::b" gives "a", "" and "b", and a colon at the end gives a final empty part. When
  // no colon is left, `end` is the size, so `start` passes it and the loop ends. An empty list
  // gives no parts, only `last`.
  for (std::size_t start = 0; !list.empty() && start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    path.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  path.push_back(last);
  return path;
}

void read_environment_variables(Options& options, ConfigInfo& config, Diagnostics& diagnostics) {
  const auto read = [&config](const std::string& name) {
    // Each variable asked for is recorded, even if its value is empty, with the latest at the
    // front.
    config.environment.insert(config.environment.begin(), {name, osif::get_env(name)});
    return config.environment.front().value;
  };

  options.seed_file = read("VANTEL_NAMESEED");
  // Read second so that a value here takes precedence; an empty one leaves the first variable's
  // file in place.
  if (const std::string file = read("A68_NAMESEED"); !file.empty()) options.seed_file = file;
  if (const std::string flags = read("A68_STAREDIT"); !flags.empty()) {
    diagnostics.comment_message(Message::staredit_in_environment, {flags});
    set_star_edit(options.star_edit, flags, true, Message::bad_staredit_in_environment);
  }
  options.module_path = search_path(read("A68_DIR"), config.current_directory);
  options.c_path = search_path(read("A68_CDIR"), config.current_directory);
  // Taken as a single directory: unlike the two paths above, it is not split at colons.
  if (const std::string library = read("A68_LIB"); !library.empty())
    options.library_path = {library};
}

// The command line, as far as it has been read.
struct Scan {
  const std::vector<std::string>& words;
  const RunStreams& console;
  Options options;
  // Word 0 is never taken as an option or as the source file.
  std::size_t next = 1;
  int debug_level = 0;
  bool version_shown = false;

  // A lone "-" counts as an option too, and is then refused as unrecognised.
  bool at_option() const { return next < words.size() && words[next].starts_with('-'); }

  const std::string& word() {
    // An option that lacks its argument ends here. An argument may itself begin with "-", as it is
    // taken without a look at its form.
    if (next >= words.size()) fatal_message(Message::usage);
    return words[next++];
  }

  int number() {
    const std::string& text = word();
    std::int32_t value = 0;
    if (!osif::string_to_int(value, text)) fatal_message(Message::non_numeric_argument, {text});
    return value;
  }

  // Later directories are searched first: `-dir a -dir b` gives b, then a, then the path from the
  // environment.
  void prepend_to(SearchPath& path) { path.insert(path.begin(), word()); }
};

void show_version(Scan& scan) {
  scan.console.put_line(vantel_version);
  scan.version_shown = true;
}

void show_components(Scan& scan) {
  show_version(scan);
  osif::for_each_module_line([&scan](std::string_view line) { scan.console.put_line(line); });
  scan.console.put_line("");
}

void truncate_file_names(Scan& scan) {
  // A number outside the range is no error but is brought to the nearer end, so 0 becomes 1.
  scan.options.file_name_length = std::clamp<int>(scan.number(), 1, max_name_length);
}

void edit_star_flags(Scan& scan) {
  // "+AB" adds A and B to the flags set so far, "-AB" removes them, and "AB" clears all flags
  // first and then sets these two.
  std::string_view letters = scan.word();
  const bool removing = letters.starts_with('-');
  if (removing || letters.starts_with('+'))
    letters.remove_prefix(1);
  else
    scan.options.star_edit.reset();
  set_star_edit(scan.options.star_edit, letters, !removing, Message::bad_staredit_in_option);
}

using enum LengthNaming;

// The naming is a template argument so that each instance is a plain function whose address fits
// the table.
template <LengthNaming naming>
void raise_lengths_by(Scan& scan) {
  scan.options.interface.length_naming = naming;
}

void return_structured_values(Scan& scan) { scan.options.interface.return_structs = false; }

void choose_seed(Scan& scan) {
  std::string choice = scan.word();
  if (choice == "seedfile") {
    scan.options.seed_origin = SeedOrigin::seed_file;
  } else if (choice == "cfile") {
    scan.options.seed_origin = SeedOrigin::c_file;
  } else {
    // A short choice is filled up with "A" and a long one cut, so the test that follows sees a
    // name of full length. The two words above are compared before this and so cannot serve as
    // seeds.
    choice.resize(unique_name_length, 'A');
    if (!is_unique_name(choice)) fatal_message(Message::invalid_seed_option, {choice});
    scan.options.seed_origin = SeedOrigin::option;
    scan.options.seed_letters = choice;
  }
}

void choose_c_stream_policy(Scan& scan) {
  const std::string& policy = scan.word();
  if (policy != "file" && policy != "memory")
    fatal_message(Message::unrecognised_stream_policy, {policy});
  scan.options.c_stream_policy = policy == "file" ? CStreamPolicy::file : CStreamPolicy::memory;
}

void add_debug_module(Scan& scan) {
  // The level is the one in force at this point: `-d 3 -m x -d 5 -m y` gives x level 3 and y level
  // 5. A `-d` after the last `-m` has no effect on any module.
  scan.options.debug_modules.push_back({scan.word(), scan.debug_level});
}

// Whether an option changes only the module itself, or also the C on which its users depend. Such
// an option sets only `Options::interface`, and the module information records it in its words.
enum class Reach { self, users };

// An empty synonym means that there is none. `obey` is called when the option's own word has been
// consumed, so the next word is its first argument.
struct OptionWord {
  std::string_view word;
  std::string_view synonym;
  Reach reach;
  void (*obey)(Scan&);
};

using enum Reach;

// clang-format off
constexpr OptionWord option_words[] = {
  {"-dot",               "",         self,  [](Scan& s) { s.options.chars.dot = true; }},
  {"-quote",             "",         self,  [](Scan& s) { s.options.chars.quote = true; }},
  {"-tilde",             "",         self,  [](Scan& s) { s.options.chars.tilde = true; }},
  {"-long",              "-l",       users, raise_lengths_by<long_raises>},
  {"-short",             "-s",       users, raise_lengths_by<short_raises>},
  {"-staredit",          "",         self,  edit_star_flags},
  {"-optbool",           "",         self,  [](Scan& s) { s.options.optbool = true; }},
  {"-oldalien",          "",         self,  [](Scan& s) { s.options.oldalien = true; }},

  {"-verbose",           "-v",       self,  [](Scan& s) { s.options.verbose = true; }},
  {"-line",              "-n",       self,  [](Scan& s) { s.options.line_directives = true; }},
  {"-return_structs",    "-r",       users, return_structured_values},
  {"-mark_closures",     "-c",       self,  [](Scan& s) { s.options.mark_closures = true; }},
  {"-stack_closures",    "-C",       self,  [](Scan& s) { s.options.stack_closures = true; }},
  {"-skip",              "",         self,  [](Scan& s) { s.options.skip = true; }},

  {"-dir",               "",         self,  [](Scan& s) { s.prepend_to(s.options.module_path); }},
  {"-cdir",              "",         self,  [](Scan& s) { s.prepend_to(s.options.c_path); }},
  {"-lib",               "",         self,  [](Scan& s) { s.options.library_path = {s.word()}; }},
  {"-nolib",             "",         self,  [](Scan& s) { s.options.library_path.clear(); }},
  {"-filename_truncate", "-f",       self,  truncate_file_names},
  {"-keeplist",          "",         self,  [](Scan& s) { s.options.keep_list = true; }},
  {"-uname",             "",         self,  choose_seed},

  {"-cstream",           "",         self,  choose_c_stream_policy},
  {"-tmp",               "",         self,  [](Scan& s) { s.options.tmp = true; }},
  {"-check",             "",         self,  [](Scan& s) { s.options.check = true; }},

  {"-V",                 "",         self,  show_version},
  {"-version",           "-Version", self,  show_components},
  {"-stream",            "",         self,  [](Scan& s) { s.options.stream = true; }},
  {"-trace",             "-t",       self,  [](Scan& s) { s.options.trace = s.number(); }},
  {"-debug_level",       "-d",       self,  [](Scan& s) { s.debug_level = s.number(); }},
  {"-debug_module",      "-m",       self,  add_debug_module},
};
// clang-format on

const OptionWord* find_option(std::string_view word) {
  // An empty word would match the first empty synonym, that of `-dot`. The command line cannot
  // bring one here, as `at_option` asks for a "-", and `read_interface_words` rejects the match
  // because its reach is `self`.
  for (const OptionWord& option : option_words)
    if (word == option.word || word == option.synonym) return &option;
  return nullptr;
}

void obey_option(Scan& scan) {
  const std::string& word = scan.word();
  if (const OptionWord* option = find_option(word)) return option->obey(scan);
  fatal_message(Message::unrecognised_option, {word});
}

// The settings that `option` leaves, from `interface`.
InterfaceOptions obeyed(const OptionWord& option, const InterfaceOptions& interface) {
  // The scan has no words, so an option that reaches users must take no argument: asking for one
  // would be the fatal usage error. The scan refers to these two locals and must not outlive them.
  const std::vector<std::string> no_words;
  const RunStreams silent;
  Scan scan{no_words, silent};
  scan.options.interface = interface;
  option.obey(scan);
  return scan.options.interface;
}

}  // namespace

// A word is given if it changes the defaults and leaves `interface` as it is. Each option sets one
// setting, so those words give `interface` again in any order.
std::string interface_words(const InterfaceOptions& interface) {
  // If the naming is `short_raises` and that is not the default, `-short` passes both tests, while
  // `-long` fails the second because it would change the naming. Settings that are all defaults
  // give an empty string, which `read_interface_words` turns back into the defaults.
  std::string words;
  for (const OptionWord& option : option_words)
    if (option.reach == Reach::users && obeyed(option, {}) != InterfaceOptions() &&
        obeyed(option, interface) == interface)
      words.append(words.empty() ? "" : " ").append(option.word);
  return words;
}

std::optional<InterfaceOptions> read_interface_words(std::string_view words) {
  InterfaceOptions interface;
  // For "-short -return_structs" the words run from 0 to 6 and from 7 to 22; `start` then becomes
  // 23, past the size, and the loop ends. Two blanks in a row make an empty word, which gives
  // nothing.
  for (std::size_t start = 0; !words.empty() && start <= words.size();) {
    const std::size_t end = std::min(words.find(' ', start), words.size());
    const OptionWord* option = find_option(words.substr(start, end - start));
    // One word that is unknown, or that concerns only the module itself, discards the whole list
    // rather than just that word. Synonyms are accepted, though `interface_words` writes only the
    // main words.
    if (!option || option->reach != Reach::users) return std::nullopt;
    interface = obeyed(*option, interface);
    start = end + 1;
  }
  return interface;
}

std::optional<Options> read_options(ConfigInfo& config, const RunStreams& console,
                                    Diagnostics& diagnostics) {
  config.translation_time = osif::time_now();
  // Needed before the environment is read, since it becomes the last directory of both search
  // paths.
  config.current_directory = osif::current_directory();

  Scan scan{config.arguments, console};
  // Must come before the options: read afterwards, the variables would replace the paths that
  // `-dir` and `-cdir` had extended.
  read_environment_variables(scan.options, config, diagnostics);
  while (scan.at_option()) obey_option(scan);

  // A request for the version alone leaves nothing to translate. With a source file after it, the
  // run goes on as usual.
  if (scan.version_shown && scan.next == scan.words.size()) return std::nullopt;
  // Exactly one word must be left, the source file, so an option placed after it is a usage error.
  if (scan.next + 1 != scan.words.size()) fatal_message(Message::usage);
  scan.options.source_file = scan.word();
  return std::move(scan.options);
}

}  // namespace vantel
