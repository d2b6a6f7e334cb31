// Imperatives go into their streams, and are judged by the listing of what comes back.

#include <gtest/gtest.h>

#include "quarvel/driver/code_generator_services.h"
#include "quarvel/driver/imperatives/reader.h"
#include "quarvel/driver/imperatives/writer.h"
#include "quarvel/driver/tracing/listing.h"
#include "tests/driver/recorder.h"

namespace vantel {
namespace {

// Every mode is listed as M, and every declaration as "name".
std::string listing_of(const ReadImperative& imperative) {
  // The callbacks ignore their arguments, so a listing depends on no table of modes or names: in
  // "mode=19=M" the 19 comes from the record and the M from here.
  const CodeGeneratorProcedures generator{
      .mode_to_text = [](Mode) { return "M"; },
      .declaration_name = [](DeclarationNumber) { return "name"; },
  };
  return print_imperative(imperative, generator);
}

// The writer's initialiser uses streams, so streams has to be declared first; position and
// diagnostics come from the base, which is constructed before the members. A test may change
// position between two records, and the writer sees the new line.
struct Channel : test::Recorder {
  ByteStreams streams;
  ImperativeWriter writer{streams, position, diagnostics};

  // The code and the listing of each imperative, less the padding, and the changes of line.
  std::string read(int count) {
    std::string text;
    // The reader calls this before the record that follows is listed, so the text has "300: " in
    // front of that record.
    ImperativeReader reader(streams, [&text](int line) { text += std::to_string(line) + ": "; });
    streams.select(0);
    while (count-- > 0) {
      const Code code = reader.read_code_byte();
      const std::string line = listing_of(reader.decode(code));
      // The listing pads the name of a record to 26 columns, and the two cuts below rely on it:
      // one drops the blanks up to column 25, the other keeps everything from the parenthesis on.
      EXPECT_EQ(line.find('('), 26u);
      text += std::to_string(static_cast<int>(code)) + " " +
              line.substr(0, line.find_last_not_of(' ', 25) + 1) + line.substr(26) +
              (count > 0 ? " " : "");
    }
    return text;
  }
};

// Operator and version travel packed in the one int parameter; the listing takes them apart again,
// as in "opnumber=6" and "version=1" for lt.
ApplyOperation dyadic(DyadicOp op, int version) {
  return {TreeOp::dyadic, bool_mode, OperatorNumber(op, version).number()};
}

TEST(Imperatives, EveryImperativeComesBack) {
  using enum ClauseFlag;
  // Each case puts its imperatives in turn and expects one listing. A string is an opening and its
  // text pieces, whose first member is true where another piece follows; a piece of radix 16 holds
  // digits, so "a" and "42 43" give "aBC". Some operands change or drop out on the way: the -19 of
  // begin is listed as result mode 19, the name of a Labdec comes back only with own_label, and
  // the first three imperatives of the OREL case leave nothing that is listed.
  const std::pair<std::vector<Imperative>, std::string> cases[] = {
      {{LoadSpecial{SpecialValue::empty}}, "67 load:nse(EMPTY fn)"},
      {{LoadSpecial{SpecialValue::nil}}, "69 load:nse(NIL fn)"},
      {{LoadBool{false}}, "65 load:bool(FALSE)"},
      {{LoadBool{true}}, "66 load:bool(TRUE)"},
      {{LoadDeclared{4200}}, R"(80 load:int(4200="name"))"},
      {{LoadDeclared{-1000}}, R"(78 load:int(-1000=""))"},
      {{LoadLabel{3}}, "74 load:labno(3)"},
      {{LoadNumber{real_mode, "r1.5-3"}}, "109 load:number(mode=19=M | number=r1.5e-3)"},
      {{BeginString{char_mode}, TextPiece{false, 0, "'"}}, R"(76 load:char(\'))"},
      {{BeginString{vc_mode}, TextPiece{true, 0, "a"}, TextPiece{false, 16, "42 43"}},
       R"(77 load:string denotation(mode=26=M | denotation="aBC"))"},
      {{BeginAlien{int_mode}, TextPiece{true, 0, "f"}, TextPiece{false, 0, "g"}},
       "75 load:alienx(mode=15=M | string =\"f\ng\n\")"},
      {{BeginCode{void_mode, 2}, TextPiece{false, 0, "x"}},
       "70 load:code( mode=5 | parameters=2 ))"},
      {{dyadic(DyadicOp::lt, 1)},
       R"(138 oper(fn=dyadic op | opnumber=6="<" | version=1 | result mode=7=M))"},
      {{dyadic(DyadicOp::orel, 1)}, "138 terminator(opt bool)"},
      {{ApplyOperation{TreeOp::voiding, int_mode, 9}}, "202 oper(fn=VOID)"},
      {{ApplyOperation{TreeOp::trim, Mode(14), 2}},
       "133 oper(fn=trim | 2 operands | :b@c (set LWB)=14=M)"},
      {{ApplyOperation{TreeOp::static_generator, int_mode}}, "178 oper(fn=static generator)"},
      {{ApplyOperation{TreeOp::generator_of_value, int_mode.ref(),
                       static_cast<int>(Storage::local)}},
       "129 oper(fn=statgrab | 1 operand | local generation=1039=M)"},
      {{ApplyOperation{TreeOp::call, Mode(40), static_cast<int>(CallKind::inner_generator)}},
       "146 oper(fn=call | result mode=40=M | invented space generator within one)"},
      {{Transiddec{DeclarationType::variable, "i", int_mode.ref(), 7}},
       R"(226 transiddec(variable declaration | name="i" | mode=1039=M | decno=7))"},
      {{Routine{"p", RoutineFlag::body_is_clause | RoutineFlag::global_scope, Mode(40), 2001, 0}},
       R"(197 routine(name="p" | bits (cc,globscope) | mode=40=M | only external id is declared )"
       "in CONTEXT VOID module | rdenno=2001)"},
      {{Routine{"q", {}, Mode(40), 2002, 9}},
       R"(197 routine(name="q" | mode=40=M | decno of external id with smallest lifetime=9="name")"
       " | rdenno=2002)"},
      {{Warn{Warning::index}, Marker::position, TableSizes{}, Warn{Warning::orel}},
       "211 warn(OREL)"},
      {{Labdec{"l", 4, Labdec::own_label, true}},
       R"(194 labdec(name="l" | at start serial clause; labno=4))"},
      {{Labdec{"l", 4, 2, true}}, R"(195 labdec(name="" | labno 2 is redefined as 4))"},
      {{Labdec{"l", 4, 2, false}}, R"(196 labdec(name="" | actual label setting of labno=4))"},
      {{ClauseItem{ClausePart::begin, {int_mode, true}, labelled, -19}},
       "244 starter(BEGIN | bits (lab) | mode (of surrounding clause too)=15=M"
       " | result mode (of surrounding clause too)=19=M)"},
      {{ClauseItem{ClausePart::forall, void_mode, {}, 2}},
       "247 starter(FORALL | mode=5=M | result mode=undefined)"},
      {{ClauseItem{ClausePart::while_, bool_mode, declares | made_by_translator, 1}},
       "29 separator(WHILE | mode=7=M | param=1 | bits (dec))"},
      {{ClauseItem{ClausePart::semi, int_mode, calls_row_result | labelled | local_generator}},
       "50 separator(semi | mode & param are undefined | bits (dyproc))"},
      {{ClauseItem{ClausePart::fi, int_mode, exit | outlives_unit}},
       "33 terminator(FI | bits (prio,exit,heap))"},
      {{ClauseItem{ClausePart::union_choice, int_mode, declares | labelled, -2}},
       "193 uchoice(mode=15=M | bits (dec) | param=-2)"},
      {{ExternModule{3, "m", "UUUUUUU", "LLLLLLL", "GGGGGGG", {"SSSSSSS"}}},
       R"(204 composer:extern module(moduleno=3 | name="m" | uname="UUUUUUU" | lname="LLLLLLL")"
       R"( | gname="GGGGGGG"))"},
  };
  for (const auto& [imperatives, listing] : cases) {
    Channel channel;
    for (const Imperative& imperative : imperatives) channel.writer.put_imperative(imperative, 0);
    // The label that follows shows where the record ended: if decoding took a byte too many or too
    // few, the second listing would not be that of label 0.
    channel.writer.put_imperative(LoadLabel{0}, 0);
    EXPECT_EQ(channel.read(2), listing + " 74 load:labno(0)");
  }
}

// Every operand of these comes back in its place, those that the listing leaves out too.
TEST(Imperatives, ARecordThatIsReadBackAsItWasPutComesBackWhole) {
  using Record = std::variant<LoadSpecial, LoadBool, LoadDeclared, LoadLabel, ApplyOperation,
                              Transiddec, Routine, Warn, Labdec, ExternModule>;
  // The last list of ExternModule appears in no listing, so it is tried here with two names and
  // with none. The Labdec that redefines label 2 has an empty name, since a name would not come
  // back and the comparison would fail.
  const Record cases[] = {
      LoadSpecial{SpecialValue::skip},
      LoadBool{true},
      LoadDeclared{-7},
      LoadDeclared{4200},
      LoadLabel{3},
      ApplyOperation{TreeOp::select, int_mode.ref(), 2},
      ApplyOperation{TreeOp::call, Mode(40), static_cast<int>(CallKind::declared_operator)},
      Transiddec{DeclarationType::parameter, "x", Mode(33), 12},
      Routine{"p", RoutineFlag::hole | RoutineFlag::operator_, Mode(40), 2001, 9},
      Warn{Warning::andth},
      Labdec{"l", 4, Labdec::own_label, true},
      Labdec{"", 4, 2, true},
      Labdec{"", 4, Labdec::own_label, false},
      ExternModule{3, "m", "UUUUUUU", "LLLLLLL", "GGGGGGG", {"SSSSSSS", "TTTTTTT"}},
      ExternModule{1, "n", "U", "L", "G", {}},
  };
  for (const Record& put : cases) {
    // The visitor gives put_imperative the record in its own type. A failed ASSERT_NE returns from
    // this lambda alone, so the null pointer is not followed and the remaining cases still run.
    std::visit(
        [](const auto& record) {
          Channel channel;
          channel.writer.put_imperative(record, 0);
          ImperativeReader reader(channel.streams, [](int) {});
          const ReadImperative back = reader.decode(reader.read_code_byte());
          const auto* same = std::get_if<std::decay_t<decltype(record)>>(&back);
          ASSERT_NE(same, nullptr) << "read back as alternative " << back.index();
          EXPECT_TRUE(*same == record) << "read back as " << listing_of(back);
        },
        put);
  }
}

TEST(Imperatives, AParameterIsReadOnlyAsWhatItsOperationHolds) {
  // An operation has one int parameter, and its TreeOp decides what the number means. The
  // accessors assert that the operation fits, so the kind of a call cannot be taken for a storage.
  const ApplyOperation call{TreeOp::call, Mode(40), static_cast<int>(CallKind::heap_generator)};
  EXPECT_EQ(call.call_kind(), CallKind::heap_generator);
  EXPECT_THROW(call.storage(), FailedAssertion);
  EXPECT_THROW(call.operator_number(), FailedAssertion);
  const ApplyOperation select{TreeOp::select, int_mode, 2};
  EXPECT_EQ(select.field(), 2);
  EXPECT_THROW(select.member(), FailedAssertion);
  EXPECT_THROW(select.index_count(), FailedAssertion);
}

TEST(Imperatives, WhatIsPutEarlyOnTheNextStreamIsReadWhereItIsSplicedIn) {
  Channel channel;
  channel.position.line_count = 1;
  // Stream 1 gets label 2 and its return before stream 0 names the place for them. Reading starts
  // on stream 0 with label 1, moves to stream 1 at next, takes label 2, comes back at previous and
  // goes on with the semi and label 3.
  channel.writer.put_imperative(LoadLabel{2}, 1);
  channel.writer.put_imperative(StreamControl::previous, 1);
  channel.writer.put_imperative(LoadLabel{1}, 0);
  channel.writer.put_imperative(StreamControl::next, 0);
  // 300 needs more than one byte. The change of line is told after the semi, ahead of label 3.
  channel.position.line_count = 300;
  channel.writer.put_imperative(ClauseItem{ClausePart::semi}, 0);
  channel.writer.put_imperative(LoadLabel{3}, 0);

  channel.streams.print_sizes(channel.console);
  EXPECT_EQ(channel.out, "38      bytes used in stream 0\n6       bytes used in stream 1\n");
  EXPECT_EQ(channel.read(4),
            "1: 74 load:labno(1) 74 load:labno(2) 48 separator(semi | mode & param are undefined) "
            "300: 74 load:labno(3)");
  // Selecting stream 0 again does not rewind it: what has been read is used up, so label 1 does
  // not come once more.
  EXPECT_THROW(channel.read(1), FailedAssertion);
}

// The line of a terminator's symbol comes back with it from wherever it was spliced in, and travels
// beside the codes: the streams, and so the C, are the same without it.
TEST(Imperatives, TheLineOfATerminatorsSymbolComesBackBesideTheCodes) {
  // The fi is put first but on stream 1, so the order of reading is end, fi, od. The end has no
  // line in either channel and comes back with 0.
  const auto put = [](Channel& channel, bool with_lines) {
    channel.writer.put_imperative(ClauseItem{ClausePart::fi, int_mode, {}, 0, with_lines ? 7 : 0},
                                  1);
    channel.writer.put_imperative(StreamControl::previous, 1);
    channel.writer.put_imperative(ClauseItem{ClausePart::end, int_mode, {}, 0}, 0);
    channel.writer.put_imperative(StreamControl::next, 0);
    channel.writer.put_imperative(ClauseItem{ClausePart::od, void_mode, {}, 0, with_lines ? 9 : 0},
                                  0);
    channel.streams.print_sizes(channel.console);
  };
  const auto lines_read = [](Channel& channel) {
    ImperativeReader reader(channel.streams, [](int) {});
    channel.streams.select(0);
    std::vector<int> lines;
    // Three reads are enough, as the reader follows the stream controls itself and does not hand
    // them out. std::get throws if a record is anything but a Terminator.
    for (int count = 0; count < 3; ++count)
      lines.push_back(std::get<Terminator>(reader.decode(reader.read_code_byte())).line);
    return lines;
  };
  Channel with, without;
  put(with, true);
  put(without, false);
  // out holds the sizes printed by put, so bytes added to a stream for a line would show here as a
  // difference.
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(lines_read(with), (std::vector{0, 7, 9}));
  EXPECT_EQ(lines_read(without), (std::vector{0, 0, 0}));
}

}  // namespace
}  // namespace vantel
