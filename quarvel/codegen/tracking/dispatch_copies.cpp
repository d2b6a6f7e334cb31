#include "quarvel/codegen/tracking/dispatch_copies.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "quarvel/codegen/c_text.h"

namespace vantel::codegen {
namespace {

// With fewer labels, a C compiler makes a chain of branches of a switch, not a table of jumps.
constexpr std::size_t min_table_parts = 4;
// The turn around the parts is written once for each of them and once before them, and past so
// many characters of C in all the copies would cost more in code than they save in jumps.
constexpr std::size_t max_copied_text = 20000;

constexpr std::string_view switch_start = "switch ( ";
constexpr std::string_view switch_open = " )\n{ \n";
constexpr std::string_view switch_close = "} \n";
constexpr std::string_view part_end = "break;\n";
constexpr std::string_view case_start = "case ";
constexpr std::string_view label_end = ": \n";
constexpr std::string_view default_label = "default: \n";
// What every label of the source or of the code generator ends with: a text that holds one may
// not be written twice in a function.
constexpr std::string_view label_endings[] = {": ;", ": A_UNUSED;"};

struct Part {
  std::string label;  // "case 3" or "default".
  std::string_view code;
};

// One copy of the loop's body, from its body mark to its end-of-turn mark, in pieces.
struct Dispatch {
  std::string_view turn_start;  // The test and the statements before the CASE clause.
  std::string_view subject;
  std::vector<Part> parts;
  std::string_view turn_end;  // What the turn does after the CASE clause.
};

bool may_be_copied(std::string_view text) {
  for (std::string_view ending : label_endings)
    if (text.find(ending) != std::string_view::npos) return false;
  return !has_dispatch_marks(text);
}

std::optional<Part> part_of(std::string_view code) {
  if (!code.ends_with(part_end)) return std::nullopt;
  code.remove_suffix(part_end.size());
  if (code.starts_with(default_label)) return Part{"default", code.substr(default_label.size())};
  if (!code.starts_with(case_start)) return std::nullopt;
  const std::size_t end = code.find(label_end);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view number = code.substr(case_start.size(), end - case_start.size());
  if (!c_integer(number)) return std::nullopt;
  return Part{std::string(code.substr(0, end)), code.substr(end + label_end.size())};
}

// The pieces of the loop's body, where it holds one dispatch, written as the CASE clause writes it.
std::optional<Dispatch> dispatch_of(std::string_view body, int loop) {
  const auto mark = [&](DispatchMark kind, std::size_t from) {
    return find_dispatch_mark(body, kind, loop, from);
  };
  const auto start = mark(DispatchMark::body, 0);
  const auto dispatch = mark(DispatchMark::dispatch, 0);
  const auto end_switch = mark(DispatchMark::end_switch, 0);
  const auto end_turn = mark(DispatchMark::end_turn, 0);
  if (!start || !dispatch || !end_switch || !end_turn ||
      mark(DispatchMark::dispatch, dispatch->end))
    return std::nullopt;

  Dispatch result;
  result.turn_start = body.substr(start->end, dispatch->start - start->end);
  result.turn_end = body.substr(end_switch->end, end_turn->start - end_switch->end);
  std::optional<MarkPlace> part = mark(DispatchMark::part, dispatch->end);
  if (!part || part->start > end_switch->start) return std::nullopt;
  std::string_view head = body.substr(dispatch->end, part->start - dispatch->end);
  if (!head.starts_with(switch_start) || !head.ends_with(switch_open)) return std::nullopt;
  head.remove_prefix(switch_start.size());
  head.remove_suffix(switch_open.size());
  result.subject = head;

  while (part) {
    std::optional<MarkPlace> next = mark(DispatchMark::part, part->end);
    if (next && next->start > end_switch->start) next.reset();
    std::string_view code =
        body.substr(part->end, (next ? next->start : end_switch->start) - part->end);
    if (!next) {
      if (!code.ends_with(switch_close)) return std::nullopt;
      code.remove_suffix(switch_close.size());
    }
    std::optional<Part> found = part_of(code);
    if (!found) return std::nullopt;
    result.parts.push_back(std::move(*found));
    part = next;
  }
  return result;
}

bool worth_copying(const Dispatch& dispatch) {
  std::size_t labels = 0;
  for (const Part& part : dispatch.parts)
    if (part.label != "default") ++labels;
  const std::size_t copies = dispatch.parts.size() + 2;
  return labels >= min_table_parts &&
         copies * (dispatch.turn_start.size() + dispatch.turn_end.size()) <= max_copied_text &&
         may_be_copied(dispatch.turn_start) && may_be_copied(dispatch.turn_end) &&
         !has_dispatch_marks(dispatch.subject);
}

// The body, each part followed by the rest of the turn and the next turn's start and switch. Each
// copy of the switch may also be the first to run, as far as the C compiler can tell: else a part
// and the copy that follows it would form a loop of their own, which it would rework as one, and
// each way out of that loop would make up for what it had changed.
std::string copied_dispatch(Dispatch dispatch, const std::function<std::string()>& next_name) {
  const bool has_default =
      std::ranges::any_of(dispatch.parts, [](const Part& part) { return part.label == "default"; });
  // A subject that no part is labelled with ends the turn.
  if (!has_default) dispatch.parts.push_back({"default", ""});

  std::vector<std::string> part_names, copy_names;
  for (std::size_t k = 0; k < dispatch.parts.size(); ++k) {
    part_names.push_back(next_name());
    copy_names.push_back(next_name());
  }
  std::string choose_part = concat(switch_start, dispatch.subject, " ) {");
  for (std::size_t k = 0; k < dispatch.parts.size(); ++k)
    choose_part += concat(' ', dispatch.parts[k].label, ": goto ", part_names[k], ';');
  choose_part += " }\n";
  const std::string next_turn = concat(dispatch.turn_start, choose_part);

  std::string text = "switch ( A_first_copy() ) {";
  for (std::size_t k = 0; k < copy_names.size(); ++k)
    text += concat(" case ", std::to_string(k + 1), ": goto ", copy_names[k], ';');
  text += " default: break; }\n";
  text += next_turn;
  for (std::size_t k = 0; k < dispatch.parts.size(); ++k) {
    text += concat(part_names[k], ": ;\n", dispatch.parts[k].code, dispatch.turn_end);
    text += concat(copy_names[k], ": ;\n", next_turn);
  }
  return text;
}

// The text with each copy of the loop's body settled.
std::string with_loop_settled(std::string_view text, int loop,
                              const std::function<std::string()>& next_name) {
  std::string result;
  std::size_t at = 0;
  while (const auto start = find_dispatch_mark(text, DispatchMark::body, loop, at)) {
    const auto end = find_dispatch_mark(text, DispatchMark::end_turn, loop, start->end);
    if (!end) break;
    result += text.substr(at, start->start - at);
    const std::string_view body = text.substr(start->start, end->end - start->start);
    const std::optional<Dispatch> dispatch = dispatch_of(body, loop);
    result += dispatch && worth_copying(*dispatch) ? copied_dispatch(*dispatch, next_name)
                                                   : without_dispatch_marks(body, loop);
    at = end->end;
  }
  return without_dispatch_marks(result + std::string(text.substr(at)), loop);
}

}  // namespace

std::string with_dispatch_copies(std::string_view text,
                                 const std::function<std::string()>& next_name) {
  std::string result(text);
  for (int loop : dispatching_loops(text)) result = with_loop_settled(result, loop, next_name);
  return without_dispatch_marks(result);
}

}  // namespace vantel::codegen
