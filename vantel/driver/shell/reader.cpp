/*
 * Turns the bytes of the shell streams back into imperatives. The caller takes a code from
 * read_code_byte, which obeys directives until an imperative turns up, and hands it to decode,
 * which picks the record by the range that the code lies in. Nothing on a stream marks where an
 * operand ends, so decode must read exactly what ShellWriter put, in the same order, or operand
 * bytes are taken for codes.
 */
#include "vantel/driver/shell/reader.h"

#include <utility>

#include "vantel/driver/output/c_strings.h"

// The operands of a record are read inside its braces, where they are evaluated in order.

namespace vantel {

ShellReader::ShellReader(ByteStreams& streams, std::function<void(int line)> on_line)
    : streams_(streams), on_line_(std::move(on_line)) {}

Code ShellReader::read_code_byte() {
  for (;;) {
    const Code code = streams_.read_code();
    // Directives all lie below 16, so the first code from separator_base up belongs to an
    // imperative.
    if (code >= Code::separator_base) return code;
    switch (code) {
      case Code::next_stream: streams_.select(streams_.current() + 1); break;
      case Code::previous_stream: streams_.select(streams_.current() - 1); break;
      case Code::line:
        on_line_(read_int());
        read_int();  // The file and the character, which are always the same.
        read_int();
        break;
      default: fail_assertion("invalid stream directive");
    }
  }
}

ReadImperative ShellReader::decode(Code code) {
  using enum Code;
  // The ranges are tested from the highest base down, so each test needs only a lower bound and
  // their order must stay. Code 241 is 240 + 1 and gives StarterKind::if_.
  if (code >= starter_base)
    return Starter{StarterKind(code - starter_base), read_clause_mode(), read_flags(), read_int()};
  if (code >= transiddec_base) return decode_transiddec(DeclarationType(code - transiddec_base));
  if (code >= warn_base) return Warn{Warning(code - warn_base)};
  if (code >= union_choice) return decode_single(code);
  if (code >= oper_base) return decode_oper(TreeOp(code - oper_base));
  if (code >= load_bool_base) return decode_load(code);
  // A semicolon is one byte without operands. Code 53 is 48 + 5, and 5 << 11 sets dontpull and
  // dyvardec.
  if (code >= semi_base)
    return Separator{SeparatorKind::semi, no_mode,
                     ClauseFlags::from_bits((code - semi_base) << semi_flags_shift), 0};
  if (code >= terminator_base) return decode_terminator(TerminatorKind(code - terminator_base));
  return Separator{SeparatorKind(code - separator_base), read_clause_mode(), read_flags(),
                   read_int()};
}

ReadImperative ShellReader::decode_load(Code code) {
  using enum Code;
  switch (code) {
    case load_code: return LoadCode{read_mode(), read_int(), read_xchars(Pieces::as_lines)};
    case load_label: return LoadLabel{read_int()};
    case load_alien: return LoadAlien{read_mode(), read_xchars(Pieces::as_lines)};
    case load_char: return LoadChar{read_xchars(Pieces::as_c_text)};
    case load_string: return LoadString{read_mode(), read_xchars(Pieces::joined)};
    case load_negative_decno:
    case load_decno: return LoadDeclared{read_int()};
    default: break;
  }
  // 65 is false and 66 is true, so special values, which count from 1, start at 67. This test must
  // come before theirs.
  if (code <= load_bool_base + true) return LoadBool{code != load_bool_base};
  if (code <= load_nse_base + SpecialValue::nil)
    return LoadSpecial{SpecialValue(code - load_nse_base)};

  // The mode is in the code itself: 91 means mode 1. Codes from 112 up belong to text pieces.
  const Mode mode(code - load_number_base);
  if (mode < fault_mode || code >= piece) fatal_message(Message::illegal_load_code);
  return LoadNumber{mode, read_text()};
}

ReadImperative ShellReader::decode_single(Code code) {
  switch (code) {
    case Code::union_choice: return Uchoice{read_mode(), read_flags(), read_int()};
    case Code::label_declaration: {
      // The label is first on the stream but second in the record, so it is read ahead of the
      // braces.
      const int label = read_int();
      return Labdec{read_text(), label, Labdec::own_label, true};
    }
    case Code::label_alias: return Labdec{"", read_int(), read_int(), true};
    case Code::label_setting: return Labdec{"", read_int(), Labdec::own_label, false};
    case Code::routine: return decode_routine();
    case Code::voiding: return Oper{TreeOp::voiding, void_mode};
    case Code::extern_module: return decode_extern_module();
    default: fatal_message(Message::illegal_stream_code);
  }
}

// ANDTH and OREL are announced between their operands, so here they close a clause.
ReadImperative ShellReader::decode_oper(TreeOp op) {
  // Both operands are on the stream whatever the operator is, so they are read before the test.
  // Version 1 of ANDTH is 4 * 16 + 1 = 65, and that of OREL is 81.
  const Oper oper{op, read_mode(), read_int()};
  const OperatorNumber number(oper.param);
  if (op == TreeOp::dyadic &&
      (number == OperatorNumber(DyadicOp::andth, 1) || number == OperatorNumber(DyadicOp::orel, 1)))
    return Terminator{TerminatorKind::andth_orel_end};
  return oper;
}

Terminator ShellReader::decode_terminator(TerminatorKind kind) {
  // The mode and the param are read only to get past them.
  read_mode();
  const ClauseFlags flags = read_flags();
  read_int();
  return {kind, flags};
}

Routine ShellReader::decode_routine() {
  Routine routine;
  routine.mode = read_mode();
  routine.flags = RoutineFlags::from_bits(read_int());
  routine.decno = read_int();
  routine.lifetime = read_int();
  routine.name = read_text();
  return routine;
}

Transiddec ShellReader::decode_transiddec(DeclarationType type) {
  Transiddec declaration{.type = type, .mode = read_mode(), .decno = read_int()};
  declaration.name = read_text();
  return declaration;
}

ExternModule ShellReader::decode_extern_module() {
  const int moduleno = read_int();
  const int specs = read_int();
  ExternModule module{moduleno, read_text(), read_text(), read_text(), read_text()};
  while (std::ssize(module.spec_unique_names) < specs)
    module.spec_unique_names.push_back(read_text());
  return module;
}

// Gathers pieces up to the last one, and expects at least one. "ab" and "c" give "abc" when
// joined; as lines, a newline follows each, the last included.
std::string ShellReader::read_xchars(Pieces form) {
  std::string text;
  for (Code code = Code::piece; code == Code::piece;) {
    // Going through read_code_byte lets a change of line stand between two pieces.
    code = read_code_byte();
    ASSERT("SHELL: no last xchars", code == Code::piece || code == Code::last_piece);
    const std::string_view piece = streams_.read_short_string();
    if (form == Pieces::as_c_text)
      text += c_string_text(piece);
    else
      text += piece;
    if (form == Pieces::as_lines) text += '\n';
  }
  return text;
}

}  // namespace vantel
