/*
 * Turns the text of a module information file into ModuleDetails and back. The text is a run of
 * lines without field names, so the two directions must agree on the order, the widths and the
 * flags. Parser cuts lines from the front of rest_, and its methods must therefore be called in
 * file order; format_modinfo writes through put_field in the same order. A malformed field ends in
 * the fatal error of require.
 */
#include "quarvel/driver/modules/modinfo.h"

#include <charconv>
#include <cstdlib>

#include "osif/text.h"
#include "quarvel/driver/modules/spec_outline.h"
#include "quarvel/driver/options/command_line.h"
#include "quarvel/driver/output/unique_names.h"

namespace vantel {
namespace {

constexpr int format_version = 9;
// Of the files made before they recorded the options that their users must follow.
constexpr int unrecorded_version = 8;
constexpr std::string_view magic = "mod_info";
constexpr std::string_view value_terminator = "-----";
constexpr std::string_view hex_digits = "0123456789abcdef";
constexpr int specstring_type = 1;
constexpr int composition_type = 2;
constexpr std::size_t max_line_length = 498;  // Of any line but a spec's bytes or a value's.

// The order is that of the flag letters in the file, for kept_entry and put_kept_entry both go
// through this array.
constexpr bool KeptCForm::*entry_flags[] = {&KeptCForm::macro, &KeptCForm::identity,
                                            &KeptCForm::c_function, &KeptCForm::anonymous,
                                            &KeptCForm::needed_by_macro};

void require(bool condition) {
  if (!condition) fatal_message(Message::invalid_keep_list);
}

// No count in the file is believed until what it counts has been read.
class Parser {
 public:
  Parser(std::string_view text, ModinfoExtent extent, const ComponentTrace& trace)
      : rest_(text), extent_(extent), trace_(trace) {}

  std::optional<ModuleDetails> module();

 private:
  ModuleContext context(const std::string& field);
  InterfaceOptions interface();
  ModuleSpec unpack();
  SpecBytes specstring();
  KeptCForm kept_entry();
  std::string value();

  // A field with a label is traced.
  int integer(const std::string& label = {});
  std::string fixed(std::size_t width, const std::string& label = {});
  std::string unique_name(const std::string& label = {});
  static bool truth(char flag);
  std::int64_t time();
  std::string_view line();
  std::string_view line_of_any_length();

  // What has not been read yet. It views the caller's text, which must outlive the Parser.
  std::string_view rest_;
  ModinfoExtent extent_;
  const ComponentTrace& trace_;
};

// An unknown version, or another word of the same length in place of the magic, gives nothing;
// past that point bad text is a fatal error.
std::optional<ModuleDetails> Parser::module() {
  const int version = integer("   version no is ");
  if (version != format_version && version != unrecorded_version) return std::nullopt;
  const bool has_magic = fixed(magic.size()) == magic;
  trace_(trace_of::steps, "   magic is " + osif::in_quotes(magic));
  if (!has_magic) return std::nullopt;
  trace_(trace_of::steps, "   version and magic are ok");

  ModuleDetails module;
  module.unique_name = unique_name("   uname OF ym is ");
  module.heading.name = fixed(max_name_length, "   name OF xmi is ");
  module.heading.local = context("l");
  module.heading.prelude = context("g");
  module.heading.type = integer("   type OF xmi is ");
  // Read by fixed and not by unique_name, because these may be blank: padded_uname writes an empty
  // name as blanks.
  module.local_unique_name = fixed(unique_name_length, "   lname OF ym is ");
  module.prelude_unique_name = fixed(unique_name_length, "   gname OF ym is ");
  if (version == format_version) module.interface = interface();
  // std::llabs, since the absolute value of the smallest int does not fit an int. A count that is
  // too large ends at a require when the lines run out.
  while (std::ssize(module.specs) < std::llabs(module.heading.type)) {
    trace_(trace_of::steps, "about to unpack spec");
    module.specs.push_back(unpack());
  }
  // Text may be left over after up_to_specstring, which stops within the spec.
  require(extent_ != ModinfoExtent::whole || rest_.empty());
  return module;
}

ModuleContext Parser::context(const std::string& field) {
  const std::string of_context = " OF " + field + " OF xmi is ";
  // Braces evaluate their initialisers from left to right, so the lines are taken in this order.
  // unpack relies on the same rule.
  return {.module = fixed(max_name_length, "   n" + of_context),
          .hole = fixed(max_name_length, "   f" + of_context),
          .level = integer("   level" + of_context)};
}

InterfaceOptions Parser::interface() {
  const std::string_view words = line();
  trace_(trace_of::steps, "   options OF ym are " + osif::in_quotes(words));
  const std::optional<InterfaceOptions> interface = read_interface_words(words);
  require(interface.has_value());
  return *interface;
}

ModuleSpec Parser::unpack() {
  ModuleSpec spec{.name = fixed(max_name_length, "  f OF xspec is "),
                  .number = integer("  no OF xspec is "),
                  .local_level = integer("  nl OF xspec is "),
                  .prelude_level = integer("  ng OF xspec is "),
                  .encoded = specstring()};
  if (extent_ == ModinfoExtent::up_to_specstring) return spec;
  if (trace_.shows(trace_of::entries + 1)) print_decoded_spec(spec.encoded, trace_);

  spec.unique_name = unique_name();
  spec.change_time = time();
  const int count = integer();
  // A negative count would otherwise pass for an empty list.
  require(count >= 0);
  while (std::ssize(spec.kept) < count) spec.kept.push_back(kept_entry());
  return spec;
}

SpecBytes Parser::specstring() {
  const int type = integer("  spectype is ");
  ASSERT("unpack REF [] CAT", type != composition_type);
  require(type == specstring_type);

  // Held in 64 bits so that doubling it cannot overflow. A length of 3 needs 6 digits, and a
  // negative one matches no line.
  const std::int64_t length = integer("  ubound  is ");
  const std::string_view digits = line_of_any_length();
  require(std::ssize(digits) == 2 * length && digits.find_first_not_of(hex_digits) == digits.npos);

  SpecBytes bytes;
  // Two digits make a byte, the high one first: 1f gives 1 * 16 + 15 = 31.
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(hex_digits.find(digits[i]) * hex_digits.size() +
                    hex_digits.find(digits[i + 1]));
  return bytes;
}

KeptCForm Parser::kept_entry() {
  const std::string_view text = line();
  // Longer than the name and the five flags, so that the letter for has_value exists too. The
  // definition text after it may be empty.
  require(text.size() > unique_name_length + std::size(entry_flags));

  KeptCForm entry{std::string(text.substr(0, unique_name_length))};
  require(is_unique_name(entry.unique_name));
  std::size_t column = unique_name_length;
  for (auto flag : entry_flags) entry.*flag = truth(text[column++]);
  const bool has_value = truth(text[column++]);
  entry.definition_text = text.substr(column);
  if (has_value) entry.alien_text = value();
  return entry;
}

// Joins the lines before the terminator: a, b and ----- give a and b with one newline between them
// and none at the end.
std::string Parser::value() {
  std::string text;
  for (std::string_view piece; (piece = line_of_any_length()) != value_terminator;)
    text.append(piece).push_back('\n');
  if (!text.empty()) text.pop_back();
  return text;
}

int Parser::integer(const std::string& label) {
  std::int32_t value = 0;
  require(osif::string_to_int(value, line()));
  if (!label.empty()) trace_(trace_of::steps, label + std::to_string(value));
  return value;
}

// The width is checked before the padding is stripped, so a shortened line is refused, and a short
// name comes back without its blanks.
std::string Parser::fixed(std::size_t width, const std::string& label) {
  const std::string_view text = line();
  require(text.size() == width);
  if (!label.empty()) trace_(trace_of::steps, label + osif::in_quotes(text));
  return std::string(osif::strip_trailing(' ', text));
}

// Goes into C as part of the names of things.
std::string Parser::unique_name(const std::string& label) {
  std::string name = fixed(unique_name_length, label);
  require(is_unique_name(name));
  return name;
}

bool Parser::truth(char flag) {
  require(flag == 't' || flag == 'f');
  return flag == 't';
}

std::int64_t Parser::time() {
  const std::string_view text = line();
  const char* const end = text.data() + text.size();
  std::int64_t seconds = 0;
  const std::from_chars_result result = std::from_chars(text.data(), end, seconds);
  // The whole line must be the number: 12x stops at the x, so ptr is not end, and a number too
  // large for 64 bits sets ec.
  require(result.ec == std::errc() && result.ptr == end);
  return seconds;
}

std::string_view Parser::line() {
  const std::string_view text = line_of_any_length();
  require(text.size() <= max_line_length);
  return text;
}

// A last line without its newline is refused, so a file cut off within a line is noticed. A
// carriage return is dropped before the widths are checked.
std::string_view Parser::line_of_any_length() {
  const std::size_t end = rest_.find('\n');
  require(end != rest_.npos);
  std::string_view text = rest_.substr(0, end);
  rest_.remove_prefix(end + 1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

void put_field(std::string& out, std::string_view text) { out.append(text).push_back('\n'); }
void put_field(std::string& out, std::int64_t number) { put_field(out, std::to_string(number)); }

template <class... Fields>
void put_fields(std::string& out, const Fields&... fields) {
  (put_field(out, fields), ...);
}

// Fills up with blanks to the exact width that Parser::fixed demands; a longer name would be cut.
std::string padded_uname(std::string uname) {
  uname.resize(unique_name_length, ' ');
  return uname;
}

char flag_letter(bool flag) { return flag ? 't' : 'f'; }

void put_kept_entry(std::string& out, const KeptCForm& entry) {
  out += padded_uname(entry.unique_name);
  for (auto flag : entry_flags) out += flag_letter(entry.*flag);
  // Must agree with what follows: after t the reader goes on to the terminator, so empty text gets
  // f and neither value nor terminator.
  out += flag_letter(!entry.alien_text.empty());
  put_field(out, entry.definition_text);
  if (!entry.alien_text.empty()) put_fields(out, entry.alien_text, value_terminator);
}

// The order must stay that of unpack, from the padded name to the kept entries.
void put_spec(std::string& out, const ModuleSpec& spec) {
  std::string digits;
  for (std::uint8_t byte : spec.encoded) digits += osif::hex_text(byte, 2);
  put_fields(out, padded_name(spec.name), spec.number, spec.local_level, spec.prelude_level);
  put_fields(out, specstring_type, std::ssize(spec.encoded), digits);
  put_fields(out, padded_uname(spec.unique_name), spec.change_time, std::ssize(spec.kept));
  for (const KeptCForm& entry : spec.kept) put_kept_entry(out, entry);
}

}  // namespace

std::optional<ModuleDetails> parse_modinfo(std::string_view text, ModinfoExtent extent,
                                           const ComponentTrace& trace) {
  return Parser(text, extent, trace).module();
}

std::string format_modinfo(const ModuleDetails& module) {
  const ModuleHeading& heading = module.heading;
  std::string out;
  // unrecorded_version tells the reader not to expect the line of options, which is put below only
  // if there are any.
  put_fields(out, module.interface ? format_version : unrecorded_version, magic,
             padded_uname(module.unique_name), padded_name(heading.name));
  for (const ModuleContext& context : {heading.local, heading.prelude})
    put_fields(out, padded_name(context.module), padded_name(context.hole), context.level);
  put_fields(out, heading.type, padded_uname(module.local_unique_name),
             padded_uname(module.prelude_unique_name));
  if (module.interface) put_field(out, interface_words(*module.interface));
  for (const ModuleSpec& spec : module.specs) put_spec(out, spec);
  return out;
}

// A name longer than max_name_length is cut to it.
std::string padded_name(std::string name) {
  name.resize(max_name_length, ' ');
  return name;
}

}  // namespace vantel
