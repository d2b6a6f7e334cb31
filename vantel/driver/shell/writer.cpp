/*
 * Codes imperatives as bytes on the shell streams, in the layout that ShellReader reads back, so
 * operand order must change in both together. put_imperative first writes what is owed to the
 * stream in use, a change of line or a return, then selects the new stream and lets std::visit
 * pick the encode overload. An alternative without its own overload falls to the empty template in
 * the class, so a new kind of imperative compiles without one but puts no code of its own on the
 * stream.
 */
#include "vantel/driver/shell/writer.h"

#include <algorithm>
#include <utility>

#include "vantel/driver/output/c_strings.h"

namespace vantel {
namespace {

constexpr Code code_of(StarterKind kind) { return Code::starter_base + kind; }
constexpr Code code_of(SeparatorKind kind) { return Code::separator_base + kind; }
constexpr Code code_of(TerminatorKind kind) { return Code::terminator_base + kind; }

Code code_of(ClausePart part) {
  using enum ClausePart;
  // clang-format off
  switch (part) {
    case if_:             return code_of(StarterKind::if_);
    case case_:           return code_of(StarterKind::case_);
    case conformity_case: return code_of(StarterKind::conformity_case);
    case begin:           return code_of(StarterKind::begin);
    case coll_begin:      return code_of(StarterKind::coll_begin);
    case for_:            return code_of(StarterKind::for_);
    case forall:          return code_of(StarterKind::forall);
    case then:            return code_of(SeparatorKind::then);
    case in:              return code_of(SeparatorKind::in);
    case conformity_in:   return code_of(SeparatorKind::conformity_in);
    case in_comma:        return code_of(SeparatorKind::in_comma);
    case choice_comma:    return code_of(SeparatorKind::choice_comma);
    case exit:            return code_of(SeparatorKind::exit);
    case out:             return code_of(SeparatorKind::out);
    case conformity_out:  return code_of(SeparatorKind::conformity_out);
    case else_:           return code_of(SeparatorKind::else_);
    case coll_comma:      return code_of(SeparatorKind::coll_comma);
    case semi:            return code_of(SeparatorKind::semi);
    case do_:             return code_of(SeparatorKind::do_);
    case while_:          return code_of(SeparatorKind::while_);
    case fi:              return code_of(TerminatorKind::fi);
    case esac:            return code_of(TerminatorKind::esac);
    case conformity_esac: return code_of(TerminatorKind::conformity_esac);
    case end:             return code_of(TerminatorKind::end);
    case coll_end:        return code_of(TerminatorKind::coll_end);
    case od:              return code_of(TerminatorKind::od);
    case routine_end:     return code_of(TerminatorKind::routine_end);
    case finish:          return code_of(TerminatorKind::finish);
    case union_choice:    return Code::union_choice;
  }
  // clang-format on
  fail_assertion("SHELL: invalid clause part");
}

bool is_semicolon(const Imperative& imperative) {
  const auto* item = std::get_if<ClauseItem>(&imperative);
  return item && item->part == ClausePart::semi;
}

template <class Flag>
int as_int(FlagSet<Flag> flags) {
  return static_cast<int>(flags.bits());
}

}  // namespace

// A change of line and a return belong to the stream of the imperative before this one. Only a
// semicolon, which ends a phrase of the earlier line, gets in front of the change.
void ShellWriter::put_imperative(const Imperative& imperative, int stream) {
  if (!is_semicolon(imperative)) mark_new_line();
  // The line mark and this return go on the stream that is still selected, so the reader meets
  // them before it leaves that stream. Selecting the new stream first would misplace both. The
  // exchange clears the flag, so a return is written once.
  if (std::exchange(return_pending_, false)) put(Code::previous_stream);
  streams_.select(stream);
  std::visit([this](const auto& alternative) { encode(alternative); }, imperative);
  // Takes effect after a semicolon, whose change of line was held back above. For the rest the
  // line is marked already, and nothing is written.
  mark_new_line();
}

void ShellWriter::mark_new_line() {
  constexpr int file = 1, character = 0;
  // marked_line_ starts at 0, so no mark is made while line_count is still 0.
  if (marked_line_ == position_.line_count) return;
  marked_line_ = position_.line_count;
  put(Code::line, marked_line_, file, character);
}

// A return is only noted here. The next put_imperative writes it, after any change of line.
void ShellWriter::encode(StreamControl control) {
  if (control == StreamControl::next)
    put(Code::next_stream);
  else
    return_pending_ = true;
}

// The value must not be 0, which would give 66, the code of a true LoadBool.
void ShellWriter::encode(const LoadSpecial& load) { put(Code::load_nse_base + load.value); }
void ShellWriter::encode(const LoadBool& load) { put(Code::load_bool_base + load.value); }
void ShellWriter::encode(const LoadLabel& load) { put(Code::load_label, load.label); }

void ShellWriter::encode(const LoadDeclared& load) {
  put(load.decno < 0 ? Code::load_negative_decno : Code::load_decno, load.decno);
}

void ShellWriter::encode(const LoadNumber& load) {
  std::string text = load.text;
  // Puts an "e" before the sign of an exponent: "1.5+3" becomes "1.5e+3", while "1.5" stays as it
  // is. The first sign found is taken for the exponent's, so the text must not begin with one.
  if (const std::size_t sign = text.find_first_of("+-"); sign != text.npos) text.insert(sign, "e");
  put(Code::load_number_base + load.mode.number(), text);
}

// Only opens the text. Its characters follow as TextPiece imperatives, and the reader gathers them
// until one has `more` unset.
void ShellWriter::encode(const BeginString& begin) {
  if (begin.mode == char_mode)
    put(Code::load_char);
  else
    put(Code::load_string, begin.mode.number());
}

void ShellWriter::encode(const BeginAlien& begin) { put(Code::load_alien, begin.mode.number()); }

void ShellWriter::encode(const BeginCode& begin) {
  put(Code::load_code, begin.mode.number(), begin.parameters);
}

void ShellWriter::encode(const TextPiece& piece) {
  put(piece.more ? Code::piece : Code::last_piece,
      radix_string_to_chars(piece.text, piece.radix, diagnostics_));
}

void ShellWriter::encode(const Oper& oper) {
  // Voiding is a single byte. Its mode and param are not sent, and the reader puts void_mode back.
  if (oper.op == TreeOp::voiding)
    put(Code::voiding);
  else
    put(Code::oper_base + oper.op, oper.mode.number(), oper.param);
}

void ShellWriter::encode(const Transiddec& declaration) {
  put(Code::transiddec_base + declaration.type, declaration.mode.number(), declaration.decno,
      declaration.name);
}

void ShellWriter::encode(const Routine& routine) {
  // A lifetime below module_lifetime is raised to it.
  put(Code::routine, routine.mode.number(), as_int(routine.flags), routine.decno,
      std::max(routine.lifetime, Routine::module_lifetime), routine.name);
}

void ShellWriter::encode(const Warn& warn) {
  // Warnings that come after orel in the enumeration are not sent.
  if (warn.what <= Warning::orel) put(Code::warn_base + warn.what);
}

void ShellWriter::encode(const Labdec& label) {
  if (!label.declaring)
    put(Code::label_setting, label.label);
  else if (label.alias == Labdec::own_label)
    put(Code::label_declaration, label.label, label.name);
  else
    put(Code::label_alias, label.label, label.alias);
}

void ShellWriter::encode(const ClauseItem& item) {
  // dontpull and dydec are bits 11 and 14, which the shift and mask turn into 1 + 8 = 9, so the
  // byte is 48 + 9 = 57. The semicolon's mode, param and other flags are not sent.
  if (item.part == ClausePart::semi)
    put(Code::semi_base + (as_int(item.flags) >> semi_flags_shift & semi_flags_mask));
  else
    put(code_of(item.part), item.mode.number(), as_int(item.flags), item.param);
}

void ShellWriter::encode(const ExternModule& module) {
  // The count goes ahead of the names, as it tells the reader how many spec names to take at the
  // end.
  put(Code::extern_module, module.number, static_cast<int>(module.spec_unique_names.size()),
      module.name, module.unique_name, module.local_unique_name, module.prelude_unique_name);
  for (const std::string& uname : module.spec_unique_names) streams_.put(uname);
}

}  // namespace vantel
