/*
 * Expands a command template in one left-to-right scan that appends to a single command string.
 * Expansion::expand calls itself for a quoted symbol, so the value is scanned with the same open
 * test, open parameter and skip depth as the text around it. Each special character first closes
 * the plain segment before it, and the handlers then emit that segment or drop it. ExpansionLimit
 * bounds nesting and loops, while GroupCursor belongs to the caller and keeps its place from one
 * template to the next.
 */
#include "tessary/engine/templates.h"

#include <algorithm>
#include <utility>

#include "osif/names.h"
#include "tessary/failure.h"
#include "tessary/os_binding.h"

namespace kv {
namespace {

// Far beyond any command that a system would run.
constexpr std::size_t max_steps = 1 << 22;
// Bounds the recursion itself, which short values that quote each other would drive deep long
// before they used up the steps.
constexpr int max_depth = 200;

// The position in one text: the template, or a value quoted in it.
struct Scan {
  std::string_view text;
  std::size_t position = 0;
  std::size_t segment_start = 0;  // The text since the last special character.
  // The initial value, the end of the text, makes a ^ without an @ finish the scan loop.
  std::size_t repeat_from = text.size();
  bool quoted = false;

  // Ends the segment at the special character just read.
  std::string_view take_segment() {
    // The special character itself is left out. Example: in ab'c the position is 3 once the quote
    // is read, so the segment is ab and the next one starts at c.
    const std::size_t start = std::exchange(segment_start, position);
    return text.substr(start, position - 1 - start);
  }
};

// The state that a template shares with the values quoted in it.
class Expansion {
 public:
  Expansion(SymbolTable& symbols, const SymbolRecord& outermost, GroupCursor& cursor)
      : symbols_(symbols), cursor_(cursor), limit_(outermost) {}

  // Moves the command out, so it can be called only once, after the expansion.
  std::string finish() { return std::move(command_); }

  void expand(const SymbolRecord& symbol) {
    const ExpansionLimit::Nesting nesting(limit_, symbol.value.size());
    Scan scan{symbol.value};
    while (!symbol.literal && scan.position < scan.text.size()) {
      const char c = scan.text[scan.position++];
      if (skip_depth_ > 0)
        skip(c, scan);
      else
        obey(c, scan);
    }
    command_ += scan.text.substr(scan.segment_start);
  }

 private:
  struct Test {
    std::size_t start;  // Of its text in the command.
    bool sense;
    bool earlier_result;  // Of the tests before it in a chain.
  };

  // Only braces and | count in skipped text, so a ^ there does not loop and a quoted name is not
  // looked up. A | below depth 1 belongs to an inner group and is passed over.
  void skip(char c, Scan& scan) {
    if (c == '{')
      open_group(scan);
    else if (c == '}' || (c == '|' && skip_depth_ == 1))
      resume(scan);
  }

  void obey(char c, Scan& scan) {
    switch (c) {
      case '{': return open_group(scan);
      case '|': return skip_other_part(scan);
      case '}': return emit_segment(scan);
      case '?': return begin_test(scan, true);
      case '#': return begin_test(scan, false);
      case '\'': return quote(scan);
      case '(': return open_parameter(scan);
      case ')': return close_parameter(scan);
      case '@': return mark_repetition(scan);
      case '^': return repeat(scan);
      case '\\': return escape(scan);
    }
  }

  void emit_segment(Scan& scan) { command_ += scan.take_segment(); }

  std::string take_back(std::size_t start) {
    // A test begun inside a parameter can start beyond the end, because the ) has already cut the
    // command back. Without the clamp, substr would throw.
    start = std::min(start, command_.size());
    std::string text = command_.substr(start);
    command_.resize(start);
    return text;
  }

  // An earlier true result wins whatever this test gives, but the text is taken out of the command
  // in either case.
  bool finish_test() {
    const Test test = *std::exchange(test_, std::nullopt);
    const std::string text = take_back(test.start);
    return test.earlier_result || (!text.empty() && !symbol_false(text)) == test.sense;
  }

  void begin_test(Scan& scan, bool sense) {
    const std::string_view before = scan.take_segment();
    if (!test_) command_ += before;
    // This has to come before the new start is taken, since it cuts the earlier test's text off
    // the command. Example: in ?'a'#'b'{x} with both symbols empty, the first test is false, the
    // second true, and x is emitted.
    const bool earlier_result = test_ && finish_test();
    test_ = {command_.size(), sense, earlier_result};
  }

  void open_group(Scan& scan) {
    scan.take_segment();
    if (test_) {
      if (!finish_test()) skip_depth_ = 1;
    } else if (skip_depth_ > 0) {
      // Inside skipped text a group is only counted, so that its } is not taken for the end of the
      // outer one.
      ++skip_depth_;
    }
  }

  void skip_other_part(Scan& scan) {
    emit_segment(scan);
    // Reaching a | while emitting means that the first part was chosen, so the rest is skipped up
    // to the closing brace.
    skip_depth_ = 1;
  }

  void resume(Scan& scan) {
    scan.take_segment();
    --skip_depth_;
  }

  void quote(Scan& scan) {
    scan.quoted = !scan.quoted;
    if (scan.quoted) return emit_segment(scan);
    const std::string_view name = scan.take_segment();
    // The closing quote is already consumed, so after the nested value the scan goes on right
    // behind it. An unknown name adds nothing.
    if (const SymbolRecord* symbol = cursor_.find_template_symbol(symbols_, name)) expand(*symbol);
  }

  void open_parameter(Scan& scan) {
    if (parameter_start_) fail("oscommand parameters cannot be nested.");
    emit_segment(scan);
    parameter_start_ = command_.size();
  }

  void close_parameter(Scan& scan) {
    if (!parameter_start_) fail("oscommand parameters bracket missmatch.");
    emit_segment(scan);
    const std::string parameter = take_back(*std::exchange(parameter_start_, std::nullopt));
    // An empty parameter leaves the symbols as the previous file set them.
    if (!parameter.empty()) set_parameter_symbols(parameter);
  }

  void set_parameter_symbols(const std::string& parameter) {
    const osif::FileNameParts parts = osif::expand_file_name(parameter, "", fail_on_error);
    symbols_.set(Local::exists, file_exists(parts.whole) ? "true" : "false");
    symbols_.set(Local::param, parameter);
    symbols_.set(Local::filename, parts.whole);
    symbols_.set(Local::fdirectory, parts.directory);
    symbols_.set(Local::fname, parts.name);
    symbols_.set(Local::ftype, parts.extension);
  }

  void mark_repetition(Scan& scan) {
    emit_segment(scan);
    scan.repeat_from = scan.position;
  }

  // Without an @ the scan ends here, and the rest of the text is literal.
  void repeat(Scan& scan) {
    emit_segment(scan);
    if (scan.repeat_from < scan.position) {
      // Each pass costs at least one step, so a loop whose test never turns false ends in an
      // error.
      limit_.spend(scan.position - scan.repeat_from);
      scan.segment_start = scan.repeat_from;
    }
    // A group that is being emitted leaves no depth behind, so jumping out of it needs no cleanup.
    // Example: @?'src>'{ 'src'^} emits a blank and a value for each member, and ends when 'src>'
    // finds no further one.
    scan.position = scan.repeat_from;
  }

  void escape(Scan& scan) {
    emit_segment(scan);
    // The segment now starts at the escaped character, and stepping over it keeps it from being
    // obeyed. Example: a\'b emits a, and then 'b as plain text.
    ++scan.position;
  }

  SymbolTable& symbols_;
  GroupCursor& cursor_;
  ExpansionLimit limit_;
  std::string command_;
  int skip_depth_ = 0;  // How many groups deep in text that is being skipped.
  std::optional<Test> test_;
  std::optional<std::size_t> parameter_start_;
};

}  // namespace

void ExpansionLimit::spend(std::size_t steps) {
  steps_ += steps;
  if (steps_ > max_steps || depth_ > max_depth)
    fail("Symbol " + outermost_.name + " expands without end.");
}

// An empty value costs no steps but still counts in the depth, and a value at depth 201 fails.
ExpansionLimit::Nesting::Nesting(ExpansionLimit& limit, std::size_t steps) : limit_(limit) {
  ++limit_.depth_;
  limit_.spend(steps);
}

const SymbolRecord* GroupCursor::find_template_symbol(const SymbolTable& symbols,
                                                      std::string_view name) {
  if (name.empty()) return nullptr;
  if (name.ends_with('>') || name.ends_with('<'))
    return step(symbols.all(), name.substr(0, name.size() - 1), name.ends_with('>'));
  // While a group is being stepped through, its name stands for the current member. Before the
  // first step and after the last member it is an ordinary symbol again.
  return current_ && name == prefix_ ? &**current_ : symbols.find_symbol(name);
}

// The end of the list stands both before its first symbol and after its last.
const SymbolRecord* GroupCursor::step(const SymbolTable::List& list, std::string_view prefix,
                                      bool forwards) {
  // Another prefix starts over. Example: in a list of lib1, src1, src2, the calls for 'src>' give
  // src1, src2, nothing, and then src1 again.
  auto at = current_ && prefix == prefix_ ? *current_ : list.end();
  do {
    if (forwards)
      at = at == list.end() ? list.begin() : std::next(at);
    else
      at = at == list.begin() ? list.end() : std::prev(at);
  } while (at != list.end() && !at->name.starts_with(prefix));

  prefix_ = prefix;
  current_ = at == list.end() ? std::nullopt : std::optional(at);
  return current_ ? &*at : nullptr;
}

std::string expand_template(SymbolTable& symbols, const SymbolRecord& symbol, GroupCursor& cursor) {
  Expansion expansion(symbols, symbol, cursor);
  expansion.expand(symbol);
  return expansion.finish();
}

}  // namespace kv
