/*
 * Writes imperatives as codes and operands, through the `encode` overload for each type.
 * `put_imperative` first settles what is owed to the stream of the previous imperative, a change
 * of line or a return, and only then selects the stream asked for. The line last marked and the
 * pending return carry over from call to call, so imperatives have to arrive in the order in which
 * the source is read.
 */
#include "quarvel/driver/imperatives/writer.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "quarvel/driver/output/c_strings.h"

namespace vantel {
namespace {

// The marks of a clause other than a semicolon and a union choice, each in its own range of codes.
using ClauseMark = std::variant<StarterKind, SeparatorKind, TerminatorKind>;

// The primary template answers for StarterKind, and for any type without a specialization, so a
// new kind of mark needs one of its own.
template <class Kind>
inline constexpr Code range_of = Code::starter_base;
template <>
inline constexpr Code range_of<SeparatorKind> = Code::separator_base;
template <>
inline constexpr Code range_of<TerminatorKind> = Code::terminator_base;

// Semicolons and union choices have no mark and fail the assertion at the end, so `encode` deals
// with both before it calls this. A part added to ClausePart without a case here ends there too.
ClauseMark mark_of(ClausePart part) {
  using enum ClausePart;
  // clang-format off
  switch (part) {
    case if_:             return StarterKind::if_;
    case case_:           return StarterKind::case_;
    case conformity_case: return StarterKind::conformity_case;
    case begin:           return StarterKind::begin;
    case collateral_begin:      return StarterKind::collateral_begin;
    case for_:            return StarterKind::for_;
    case forall:          return StarterKind::forall;
    case then:            return SeparatorKind::then;
    case in:              return SeparatorKind::in;
    case conformity_in:   return SeparatorKind::conformity_in;
    case in_comma:        return SeparatorKind::in_comma;
    case choice_comma:    return SeparatorKind::choice_comma;
    case exit:            return SeparatorKind::exit;
    case out:             return SeparatorKind::out;
    case conformity_out:  return SeparatorKind::conformity_out;
    case else_:           return SeparatorKind::else_;
    case collateral_comma:      return SeparatorKind::collateral_comma;
    case do_:             return SeparatorKind::do_;
    case while_:          return SeparatorKind::while_;
    case fi:              return TerminatorKind::fi;
    case esac:            return TerminatorKind::esac;
    case conformity_esac: return TerminatorKind::conformity_esac;
    case end:             return TerminatorKind::end;
    case collateral_end:        return TerminatorKind::collateral_end;
    case od:              return TerminatorKind::od;
    case routine_end:     return TerminatorKind::routine_end;
    case finish:          return TerminatorKind::finish;
    case semi:
    case union_choice:    break;
  }
  // clang-format on
  fail_assertion("SHELL: invalid clause part");
}

bool is_semicolon(const Imperative& imperative) {
  const auto* item = std::get_if<ClauseItem>(&imperative);
  return item && item->part == ClausePart::semi;
}

}  // namespace

// A change of line and a return belong to the stream of the imperative before this one. Only a
// semicolon, which ends a phrase of the earlier line, gets in front of the change.
void ImperativeWriter::put_imperative(const Imperative& imperative, int stream) {
  if (!is_semicolon(imperative)) mark_new_line();
  // This comes before `select`, so that the code lands on the stream being left. A change of line
  // goes ahead of it, because the reader leaves that stream as soon as it meets the return.
  if (std::exchange(return_pending_, false)) put<Code::previous_stream>();
  streams_.select(stream);
  std::visit([this](const auto& alternative) { encode(alternative); }, imperative);
  // After a semicolon this marks the change that was held back above. After anything else the line
  // is already marked, and nothing is put.
  mark_new_line();
}

void ImperativeWriter::mark_new_line() {
  constexpr int file = 1, character = 0;
  if (marked_line_ == position_.line_count) return;
  marked_line_ = position_.line_count;
  put<Code::line>(marked_line_, file, character);
}

void ImperativeWriter::encode(StreamControl control) {
  if (control == StreamControl::next)
    put<Code::next_stream>();
  else
    return_pending_ = true;
}

void ImperativeWriter::encode(const LoadSpecial& load) { put<Code::load_special_base>(load.value); }
void ImperativeWriter::encode(const LoadBool& load) { put<Code::load_bool_base>(load.value); }
void ImperativeWriter::encode(const LoadLabel& load) { put<Code::load_label>(load.label); }

void ImperativeWriter::encode(const LoadDeclared& load) {
  // The sign only chooses the code. Both codes carry the number itself, 0 goes with the positive
  // ones, and the reader makes a LoadDeclared of either.
  if (load.declaration_number < 0)
    put<Code::load_negative_declared>(load.declaration_number);
  else
    put<Code::load_declared>(load.declaration_number);
}

void ImperativeWriter::encode(const LoadNumber& load) {
  std::string text = load.text;
  // The first sign is taken to begin the exponent: "1.5+3" becomes "1.5e+3", while "12" stays as
  // it is.
  if (const std::size_t sign = text.find_first_of("+-"); sign != text.npos) text.insert(sign, "e");
  put<Code::load_number_base>(load.mode, text);
}

void ImperativeWriter::encode(const BeginString& begin) {
  // A character needs no mode operand, as its code implies it. The text follows in either case as
  // TextPiece imperatives.
  if (begin.mode == char_mode)
    put<Code::load_char>();
  else
    put<Code::load_string>(begin.mode);
}

void ImperativeWriter::encode(const BeginAlien& begin) { put<Code::load_alien>(begin.mode); }

void ImperativeWriter::encode(const BeginCode& begin) {
  put<Code::load_code>(begin.mode, begin.parameters);
}

void ImperativeWriter::encode(const TextPiece& piece) {
  // The converted text is what has to fit the length byte: more than 255 characters fail the
  // assertion in `ByteStreams::put`.
  const std::string text = radix_string_to_chars(piece.text, piece.radix, diagnostics_);
  if (piece.more)
    put<Code::piece>(text);
  else
    put<Code::last_piece>(text);
}

void ImperativeWriter::encode(const ApplyOperation& operation) {
  // Mode and param are dropped here, and the reader supplies `void_mode` again.
  if (operation.op == TreeOp::voiding)
    put<Code::voiding>();
  else
    put<Code::operation_base>(operation.op, operation.mode, operation.param);
}

void ImperativeWriter::encode(const Transiddec& declaration) {
  put<Code::transiddec_base>(declaration.type, declaration.mode, declaration.declaration_number,
                             declaration.name);
}

void ImperativeWriter::encode(const Routine& routine) {
  // A lifetime below `module_lifetime` is raised to it, so the reader never sees a lower one.
  put<Code::routine>(routine.mode, routine.flags, routine.declaration_number,
                     std::max(routine.lifetime, Routine::module_lifetime), routine.name);
}

void ImperativeWriter::encode(const Warn& warn) {
  // Warnings that come after `orel` in the enumeration put no code, so the reader is not told of
  // them.
  if (warn.what <= Warning::orel) put<Code::warn_base>(warn.what);
}

// Each of the three codes carries only what its case needs. A setting loses name and alias, and an
// alias loses the name; the reader fills in an empty name, and `own_label` for a setting.
void ImperativeWriter::encode(const Labdec& label) {
  if (!label.declaring)
    put<Code::label_setting>(label.label);
  else if (label.alias == Labdec::own_label)
    put<Code::label_declaration>(label.label, label.name);
  else
    put<Code::label_alias>(label.label, label.alias);
}

void ImperativeWriter::encode(const ClauseItem& item) {
  // The note records the present end of the stream as the place of the next code, so it has to be
  // made after `select` and before any `put` below.
  if (item.line != 0) streams_.note_line(item.line);
  const int bits = static_cast<int>(item.flags.bits());
  // Flags 0x2801 shift down to 5, which makes code 53; bit 0 is lost, as is every flag outside the
  // mask.
  if (item.part == ClausePart::semi)
    return put<Code::semi_base>(bits >> semi_flags_shift & semi_flags_mask);
  if (item.part == ClausePart::union_choice)
    return put<Code::union_choice>(item.mode.mode, item.flags, item.param);
  // `kind` is taken by value so that `decltype` gives the bare enum type. A reference type would
  // match no specialization of `range_of` and get the starter range.
  std::visit(
      [&](auto kind) { put<range_of<decltype(kind)>>(kind, item.mode, item.flags, item.param); },
      mark_of(item.part));
}

void ImperativeWriter::encode(const ExternModule& module) {
  put<Code::extern_module>(module.number, static_cast<int>(module.spec_unique_names.size()),
                           module.name, module.unique_name, module.local_unique_name,
                           module.prelude_unique_name);
  // These names have no code or end mark of their own, so the reader finds their end only by the
  // count put above.
  for (const std::string& name : module.spec_unique_names) streams_.put_operand(name);
}

}  // namespace vantel
