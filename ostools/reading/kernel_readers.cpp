#include "ostools/reading/kernel_readers.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "ostools/basics/integers.h"
#include "ostools/basics/text.h"

namespace ostools {
namespace {

constexpr std::size_t max_name_length = 255;
constexpr int decimal = 10;

std::optional<int> digit_value(char c, int radix) {
  const std::size_t value = std::string_view("0123456789ABCDEF").substr(0, radix).find(to_upper(c));
  return value == std::string_view::npos ? std::nullopt : std::optional<int>(value);
}

bool is_radix(std::int64_t n) { return n == 2 || n == 4 || n == 8 || n == decimal || n == 16; }

// An optional sign, which turns `sign` over if it is a minus, and at least one digit.
std::optional<int> read_digits(Scanner& scanner, int radix, int sign) {
  char c = scanner.start_item();
  if (c == '-') sign = -sign;
  if (c == '-' || c == '+') c = scanner.next_char_or_blank();

  std::optional<int> value;
  for (; const std::optional<int> digit = digit_value(c, radix); c = scanner.next_char_or_blank()) {
    const std::int64_t longer = std::int64_t{value.value_or(0)} * radix + sign * *digit;
    if (fits_int(longer))
      value = static_cast<int>(longer);
    else
      scanner.report("This <number> is too large");
  }
  return value;
}

Item read_name(Scanner& scanner, Scanner::CharClass in_name, ReadMode mode,
               std::string_view kind_name) {
  std::string name = scanner.read_while(in_name);
  if (name.size() > max_name_length)
    scanner.report("No " + std::string(kind_name) + " may have more than " +
                   std::to_string(max_name_length) + " characters");
  return mode.check_end ? scanner.check_item_end(std::move(name), kind_name) : name;
}

bool in_identifier(char c) { return is_lower(c) || is_digit(c) || is_visible_space(c); }
bool in_function_name(char c) { return is_upper(c) || is_digit(c) || is_visible_space(c); }
bool in_string(char c) { return !is_separator(c); }

Item read_number(Scanner& scanner) { return read_number_text(scanner, skip_and_check); }
Item read_function_name(Scanner& scanner) {
  return read_function_name_text(scanner, skip_and_check);
}
Item read_text(Scanner& scanner) { return scanner.read_rest_of_line("<text>"); }

Item read_identifier(Scanner& scanner) {
  return read_identifier_text(scanner, skip_and_check, "<identifier>");
}

Item read_context_name(Scanner& scanner) {
  constexpr std::string_view kind = "<contextname>";
  return finish_item(scanner, read_identifier_text(scanner, skip_only, kind), kind, "/)");
}

Item read_imports_name(Scanner& scanner) {
  constexpr std::string_view kind = "<importsname>";
  if (scanner.skip_blanks() != '/') return scanner.item_not_found();
  Item name = read_identifier_text(scanner, no_skip_no_check, kind);
  if (!has_text(name)) scanner.report(R"(<identifier> expected after "/" in <importsname>)");
  return finish_item(scanner, std::move(name), kind, ")");
}

Item read_on_off(Scanner& scanner) {
  const Item on = scanner.read_keyword(skip_and_check, "ON");
  return on ? on : scanner.read_keyword(skip_and_check, "OFF");
}

// Leaves the character after the bound to be read.
std::string read_bound(Scanner& scanner) {
  const Item number = read_number_text(scanner, skip_only);
  if (!has_text(number)) return std::string(absent_bound);
  scanner.back_space();
  return *number;
}

bool read_range_dots(Scanner& scanner) {
  if (scanner.skip_blanks() != '.') {
    scanner.back_space();
    return false;
  }
  if (scanner.next_char_or_blank() == '.') return true;
  scanner.report(R"(".." expected in <trim>)");
  return false;
}

Item read_trim(Scanner& scanner) {
  const auto refuse = [&scanner](const std::string& complaint) {
    scanner.report(complaint + " in <trim>");
    return nil_string;
  };
  if (scanner.skip_blanks() != '[') return scanner.item_not_found();
  const std::string low = read_bound(scanner);
  const bool is_range = read_range_dots(scanner);
  if (!is_range && low == absent_bound) return refuse(R"(<number> or ".." expected after "[")");
  const std::string high = is_range ? read_bound(scanner) : low;
  if (scanner.skip_blanks() != ']')
    return refuse(is_range ? R"("]" expected)" : R"(".." or "]" expected)");
  scanner.next_char_or_blank();
  return scanner.check_item_end(low + bound_separator + high, "<trim>");
}

Item read_quoted_string(Scanner& scanner) {
  if (scanner.skip_blanks() != '"') return scanner.item_not_found();
  std::string text;
  for (;;) {
    if (scanner.at_line_end()) {
      scanner.report(R"("<string>" not finished at end of line)");
      break;
    }
    const char c = scanner.next_char_or_blank();
    if (c == '"' && scanner.next_char_or_blank() != '"') break;
    text += c;
  }
  return scanner.check_item_end(std::move(text), R"("<string>")");
}

Item read_character(Scanner& scanner) {
  const char c = scanner.skip_blanks();
  if (c == ',') return scanner.item_not_found();
  scanner.next_char_or_blank();
  return scanner.check_item_end(std::string(1, c), "<character>");
}

ReaderDefinition symbol(Kind number, char c) {
  return {number, std::string(1, c), [c](Scanner& scanner) { return scanner.read_symbol(c); }};
}

}  // namespace

bool is_opsymbol(char c) { return char_in(c, opsymbols); }

// What comes before an "r" is the radix and the sign of what comes after, and may itself have one.
std::optional<int> read_integer(Scanner& scanner) {
  std::optional<int> value = read_digits(scanner, decimal, +1);
  while (value && to_upper(scanner.same_char()) == 'R') {
    if (!is_radix(std::abs(std::int64_t{*value}))) {
      scanner.report("This <number> has an illegal radix");
      return std::nullopt;
    }
    value = read_digits(scanner, std::abs(*value), *value < 0 ? -1 : +1);
    if (!value) scanner.report("<number> expected after radix");
  }
  return value;
}

Item read_number_text(Scanner& scanner, ReadMode mode) {
  if (mode.skip_blanks) {
    scanner.skip_blanks();
    scanner.back_space();
  }
  const std::optional<int> value = read_integer(scanner);
  if (!value) return scanner.item_not_found();
  const std::string text = std::to_string(*value);
  return mode.check_end ? scanner.check_item_end(text, "<number>") : text;
}

Item read_identifier_text(Scanner& scanner, ReadMode mode, std::string_view kind_name) {
  if (!is_lower(scanner.start_item(mode))) return scanner.item_not_found();
  return read_name(scanner, in_identifier, mode, kind_name);
}

Item read_function_name_text(Scanner& scanner, ReadMode mode) {
  const char c = scanner.start_item(mode);
  if (!is_upper(c) && !is_opsymbol(c)) return scanner.item_not_found();
  return read_name(scanner, is_upper(c) ? in_function_name : is_opsymbol, mode, "<fnname>");
}

Item read_string_item(Scanner& scanner) {
  if (scanner.skip_blanks() == ',') return scanner.item_not_found();
  return scanner.check_item_end(scanner.read_while(in_string), "<string>");
}

Item finish_item(Scanner& scanner, Item item, std::string_view kind_name, std::string_view stops) {
  if (!has_text(item)) return item;
  if (!char_in(scanner.same_char(), stops)) return scanner.check_item_end(*item, kind_name);
  scanner.back_space();
  return item;
}

ReaderList kernel_readers() {
  const Syntax any_name = make_alternatives({Kind::identifier, Kind::function_name});
  const std::string name_help = "An IRKO function name or an IRKO identifier.";
  // clang-format off
  return {
    {Kind::command_name, std::string(command_kind_name), &Scanner::read_word,
     "An IRKO command must start with a letter which may be followed by further letters, digits of "
     "visible space characters (\"_\").  Commands are not case sensitive but certain parameters "
     "are."},
    symbol(Kind::plus,        '+'),
    symbol(Kind::minus,       '-'),
    symbol(Kind::dot,         '.'),
    symbol(Kind::semicolon,   ';'),
    symbol(Kind::left_paren,  '('),
    symbol(Kind::right_paren, ')'),
    symbol(Kind::ampersand,   '&'),
    {Kind::number, "<number>", read_number,
     "The character representation of a 32-bit (2's complement) integer.  By default the number "
     "should be given in decimal representation comprising an optional sign character (\"+\" or "
     "\"-\") followed by digits \"0\" to \"9\".  Alternatively, the number may be specified in "
     "radix 2, 4, 8 or 16 by prefixing it with the radix followed by the letter \"r\".  The "
     "letters \"a\" to \"f\" (in either case) are used to represent the digits 10 to 15 "
     "respectively in radix 16.  For example, \"-16rff\" may be used to represent -255."},
    {Kind::identifier, "<identifier>", read_identifier,
     "An IRKO MAKE, LET, INT or TYPE name.  This is a lower case letter followed by further lower "
     "case letters, digits or visible spaces (\"_\")."},
    {Kind::function_name, "<fnname>", read_function_name,
     "An IRKO FN or MACro name.  This is either an upper case letter followed by further upper "
     "case letters, digits or visible spaces (\"_\"), or, one or more of the symbol characters: " +
     std::string(opsymbols) + "."},
    {Kind::name, "<name>", any_name, name_help},
    {Kind::declname, "<declname>", any_name, name_help},
    {Kind::string, "<string>", read_string_item,
     "An arbitary string of printable characters excluding  characters used as separators (\" \" "
     "and \",\")"},
    {Kind::filename, "<filename>", read_string_item,
     "A string of characters that the host operating system will accept as a valid file name."},
    {Kind::text, "<text>", read_text,
     "The remainder of the current command line."},
    {Kind::context_name, "<contextname>", read_context_name,
     "An IRKO contextname has the same syntax as an IRKO identifier name."},
    {Kind::imports_name, "<importsname>", read_imports_name,
     "The name of an imports region.  This is specified by the \"/\" character immediately "
     "followed by an identifier (lower case) name."},
    {Kind::on_off, "ON | OFF", read_on_off,
     "This is used by certain commands to set or reset a flag.\"ON\" or \"OFF\" may be given in "
     "either case."},
    {Kind::word, "<word>", &Scanner::read_word,
     "A word is like a command name."},
    {Kind::trim, "<trim>", read_trim,
     "Enclosed in square brackets (\"[ ]\") either: \"<number> .. <number>\", \"<number>\" "
     "implying a trim of size one, \".. <number>\" implying everything up to <number>, or, "
     "\"<number> ..\" implying everything from <number>."},
    {Kind::quoted_string, "\"<string>\"", read_quoted_string,
     "Any characters enclosed in string quotes (\" \").  If the string quote character is required "
     "within the string it should be repeated (\"\")."},
    {Kind::character, "<character>", read_character,
     "Any single printable character except comma and space (\",\" and \" \") which are used as "
     "separators."},
  };
  // clang-format on
}

}  // namespace ostools
