/*
 * Turns codes back into imperative records. `read_code_byte` obeys directives until it meets
 * another code, and `decode` must be given that code before anything else is read, because its
 * operands are the next bytes of the stream. `decode` sorts codes by range and leaves loads,
 * operations and single codes to helpers. Taking too few or too many operands for one code would
 * have the next code read from the wrong byte.
 */
#include "quarvel/driver/imperatives/reader.h"

#include <tuple>
#include <utility>

#include "quarvel/driver/output/c_strings.h"
#include "quarvel/driver/records/operand_classes.h"

namespace vantel {
namespace {

// The record whose members, in order, are the operands read.
template <class Record, class Operands>
Record make(Operands&& operands) {
  // The braces fill members by position, so this suits only records whose members stand in the
  // order of the Layout. The decoders build the others by hand.
  return std::apply(
      [](auto&&... operand) { return Record{std::forward<decltype(operand)>(operand)...}; },
      std::forward<Operands>(operands));
}

}  // namespace

ImperativeReader::ImperativeReader(ByteStreams& streams, std::function<void(int line)> on_line)
    : streams_(streams), on_line_(std::move(on_line)) {}

Code ImperativeReader::read_code_byte() {
  for (;;) {
    const Code code = streams_.read_code();
    if (code >= Code::separator_base) return code;
    switch (code) {
      // Each stream keeps its own read offset, so coming back to one resumes just after the last
      // byte read there.
      case Code::next_stream: streams_.select(streams_.current() + 1); break;
      case Code::previous_stream: streams_.select(streams_.current() - 1); break;
      case Code::line:  // The file and the character are always the same.
        on_line_(std::get<0>(read<Code::line>()));
        break;
      default: fail_assertion("invalid stream directive");  // Codes are numbers, read raw.
    }
  }
}

ReadImperative ImperativeReader::decode(Code code) {
  using enum Code;
  // The bases are tried from the highest down, so that the first one reached is the code's own
  // range: 226 is below 240 but not below 224, and is a Transiddec of type 2.
  if (code >= starter_base) return make<Starter>(read_member<starter_base>(code));
  if (code >= transiddec_base) {
    auto [type, mode, declaration_number, name] = read_member<transiddec_base>(code);
    return Transiddec{type, std::move(name), mode, declaration_number};
  }
  if (code >= warn_base) return make<Warn>(read_member<warn_base>(code));
  if (code >= union_choice) return decode_single(code);
  if (code >= operation_base) return decode_operation(code);
  if (code >= load_bool_base) return decode_load(code);
  if (code >= semi_base) {
    // Code 53 carries 5, and 5 << 11 restores the flag bits 0x2800.
    const auto [flags] = read_member<semi_base>(code);
    return Separator{SeparatorKind::semi, no_mode,
                     ClauseFlags::from_bits(flags << semi_flags_shift), 0};
  }
  if (code >= terminator_base) {
    const auto [kind, mode, flags, param] = read_member<terminator_base>(code);
    // The mode and param are read only to get past them. The noted line is still that of this
    // code, since reading operands leaves `last_code_` alone.
    return Terminator{kind, flags, streams_.noted_line()};
  }
  return make<Separator>(read_member<separator_base>(code));
}

ReadImperative ImperativeReader::decode_load(Code code) {
  using enum Code;
  switch (code) {
    case load_code: {
      const auto [mode, parameters] = read<load_code>();
      return LoadCode{mode, parameters, read_xchars(Pieces::as_lines)};
    }
    case load_label: return make<LoadLabel>(read<load_label>());
    case load_alien:
      // A braced list is evaluated from left to right, so the mode is taken before the pieces that
      // follow it.
      return LoadAlien{std::get<Mode>(read<load_alien>()), read_xchars(Pieces::as_lines)};
    case load_char: return LoadChar{read_xchars(Pieces::as_c_text)};
    case load_string:
      return LoadString{std::get<Mode>(read<load_string>()), read_xchars(Pieces::joined)};
    case load_negative_declared: return make<LoadDeclared>(read<load_negative_declared>());
    case load_declared: return make<LoadDeclared>(read<load_declared>());
    default: break;  // The codes of the ranges below.
  }
  // Here 66 is `true`, though it is also `load_special_base`: no special value is 0, so the
  // special codes begin at 67, and this test has to come first.
  if (code <= code_in<load_bool_base>(true))
    return make<LoadBool>(read_member<load_bool_base>(code));
  if (code <= code_in<load_special_base>(SpecialValue::nil))
    return make<LoadSpecial>(read_member<load_special_base>(code));

  // Number codes start at 90 and have to stay below `piece`, 112, which leaves room for mode
  // numbers up to 21.
  if (Mode(code - load_number_base) < fault_mode || code >= piece)
    fatal_message(Message::illegal_load_code);
  return make<LoadNumber>(read_member<load_number_base>(code));
}

ReadImperative ImperativeReader::decode_single(Code code) {
  using enum Code;
  switch (code) {
    case union_choice: return make<Uchoice>(read<union_choice>());
    case label_declaration: {
      auto [label, name] = read<label_declaration>();
      return Labdec{std::move(name), label, Labdec::own_label, true};
    }
    case label_alias: {
      const auto [label, alias] = read<label_alias>();
      return Labdec{"", label, alias, true};
    }
    case label_setting: {
      const auto [label] = read<label_setting>();
      return Labdec{"", label, Labdec::own_label, false};
    }
    case routine: {
      auto [mode, flags, declaration_number, lifetime, name] = read<routine>();
      return Routine{std::move(name), flags, mode, declaration_number, lifetime};
    }
    case voiding: return ApplyOperation{TreeOp::voiding, void_mode};
    case extern_module: {
      auto [number, specs, name, unique_name, local_unique_name, prelude_unique_name] =
          read<extern_module>();
      ExternModule module{number, std::move(name), std::move(unique_name),
                          std::move(local_unique_name), std::move(prelude_unique_name)};
      while (std::ssize(module.spec_unique_names) < specs)
        module.spec_unique_names.push_back(streams_.read_operand<std::string>());
      return module;
    }
    default: fatal_message(Message::illegal_stream_code);  // Codes are numbers, read raw.
  }
}

// ANDTH and OREL are announced between their operands, so here they close a clause.
ReadImperative ImperativeReader::decode_operation(Code code) {
  // Op, mode and param are all read before the choice below, so that the stream is past them even
  // when a Terminator is returned instead.
  const ApplyOperation operation = make<ApplyOperation>(read_member<Code::operation_base>(code));
  if (operation.op != TreeOp::dyadic) return operation;
  const OperatorNumber number = operation.operator_number();
  if (number == standard_operator(DyadicOp::andth, OperandClass::boolean) ||
      number == standard_operator(DyadicOp::orel, OperandClass::boolean))
    return Terminator{TerminatorKind::andth_orel_end};
  return operation;
}

std::string ImperativeReader::read_xchars(Pieces form) {
  std::string text;
  // Starting as if after a piece makes the loop run at least once. Codes come through
  // `read_code_byte`, so directives between two pieces are obeyed. The pieces "ab" and "c" give
  // "abc" when joined, but as lines each gets a newline, the last one too.
  for (Code code = Code::piece; code == Code::piece;) {
    code = read_code_byte();
    ASSERT("SHELL: no last xchars", code == Code::piece || code == Code::last_piece);
    const auto [piece] = code == Code::piece ? read<Code::piece>() : read<Code::last_piece>();
    if (form == Pieces::as_c_text)
      text += c_string_text(piece);
    else
      text += piece;
    if (form == Pieces::as_lines) text += '\n';
  }
  return text;
}

}  // namespace vantel
