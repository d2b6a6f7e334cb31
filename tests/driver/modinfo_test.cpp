// The format of module information files, and of the specs in them.

#include "quarvel/driver/modules/modinfo.h"

#include <gtest/gtest.h>

#include "quarvel/driver/modules/spec_outline.h"
#include "tests/driver/recorder.h"

namespace vantel {
namespace {

// The sample sets both options away from their defaults, and its change time is more than 32 bits
// can hold. One kept item has both texts, with line ends inside the alien text, and the other has
// neither.
const ModuleDetails sample{
    .heading = {.name = "m", .type = ModuleHeading::decs},
    .unique_name = "BAAAAAA",
    .interface =
        InterfaceOptions{.length_naming = LengthNaming::long_raises, .return_structs = false},
    .specs = {{.name = "m",
               .local_level = 4,
               .prelude_level = 5,
               .encoded = {0x01, 0x0a, 0xff},
               .unique_name = "CAAAAAA",
               .change_time = 5'000'000'000,
               .kept = {{.unique_name = "QWERTYU",
                         .identity = true,
                         .definition_text = "x",
                         .alien_text = "3\n\n"},
                        {.unique_name = "DAAAAAA", .macro = true, .needed_by_macro = true}}}}};

// These strings are built from one another and have to stay in this order, as such objects are
// initialised in the order of their definitions.
const std::string m_line = padded_name("m") + "\n";
const std::string no_context = padded_name("") + "\n" + padded_name("") + "\n0\n";
const std::string header_text =
    "mod_info\nBAAAAAA\n" + m_line + no_context + no_context + "-1\n       \n       \n";
// The encoded bytes are written as their count, 3, and lower-case hexadecimal; the 2 counts the
// kept items. An item has its unique name, six flags and its definition text on one line: QWERTYU,
// ftffft, x. The sixth flag is t where an alien text follows, which is closed by a line of five
// dashes.
const std::string spec_text = m_line +
                              "0\n4\n5\n1\n3\n010aff\nCAAAAAA\n5000000000\n2\n"
                              "QWERTYUftffftx\n3\n\n\n-----\nDAAAAAAtffftf\n";
const std::string sample_text = "9\n" + header_text + "-long -return_structs\n" + spec_text;

std::optional<ModuleDetails> parse(const std::string& text) {
  test::Recorder run;
  return parse_modinfo(text, ModinfoExtent::whole, {"modules", {}, run.console});
}

// Only the first match is changed, so a pattern carries enough of its surroundings to hit the
// right place. One that is not in the text makes replace throw std::out_of_range, which fails a
// test that waits for FatalError.
std::string edited(const std::string& from, const std::string& to) {
  return std::string(sample_text).replace(sample_text.find(from), from.size(), to);
}

TEST(Modinfo, IsWrittenAndReadBack) {
  EXPECT_EQ(format_modinfo(sample), sample_text);
  EXPECT_EQ(parse(sample_text), sample);

  // Carriage returns must leave no trace in what is read, not even inside the alien text.
  std::string with_returns;
  for (char c : sample_text) with_returns += c == '\n' ? "\r\n" : std::string(1, c);
  EXPECT_EQ(parse(with_returns), sample);

  ModuleDetails extreme = sample;
  extreme.specs[0].encoded.clear();
  extreme.specs[0].kept[0].alien_text = std::string(600, 'v');
  EXPECT_EQ(parse(format_modinfo(extreme)), extreme);
}

TEST(Modinfo, RecordsTheOptionsThatItsUsersFollow) {
  const std::pair<InterfaceOptions, std::string> cases[] = {
      {{}, ""},
      {{.return_structs = false}, "-return_structs"},
      {{.length_naming = LengthNaming::long_raises}, "-long"},
  };
  for (const auto& [interface, words] : cases) {
    ModuleDetails module = sample;
    module.interface = interface;
    const std::string text = "9\n" + header_text + words + "\n" + spec_text;
    EXPECT_EQ(format_modinfo(module), text);
    EXPECT_EQ(parse(text), module);
  }
  // Single letters are read, though whole words are written. Not every beginning of a word will
  // do: "-lo" is among the damage below.
  EXPECT_EQ(parse(edited("-long -return_structs", "-r -s -l")), sample);
}

// The modules that were translated before the options were recorded: what their users followed is
// not known.
TEST(Modinfo, AnOlderVersionDoesNotSayHowItWasTranslated) {
  ModuleDetails older = sample;
  // Without an interface there is no line of options and the version written is 8, so a module
  // from an old file is not saved as if its options were known.
  older.interface.reset();
  EXPECT_EQ(parse("8\n" + header_text + spec_text), older);
  EXPECT_EQ(format_modinfo(older), "8\n" + header_text + spec_text);
}

TEST(Modinfo, AnotherVersionIsNotDamage) {
  // The first line alone settles it: nothing follows these versions, and yet they give nullopt and
  // not the FatalError of a file cut short.
  for (const char* version : {"7\n", "10\n"}) EXPECT_EQ(parse(version), std::nullopt);
  EXPECT_EQ(parse("9\nmod_data\n"), std::nullopt);
}

TEST(Modinfo, DamageIsFatal) {
  // Each edit is made alone. Among them are counts that are negative or promise far more than the
  // file holds, hexadecimal in capitals or longer than its count, and stray blanks between
  // options. "tffftf" first matches in the flags of DAAAAAA, since those of QWERTYU run into the
  // x.
  const std::pair<std::string, std::string> edits[] = {
      {"9\n", "nine\n"},
      {"mod_info", "modinfo"},
      {"-long -return_structs", "-long  -return_structs"},
      {"-long -return_structs", "-long -return_structs "},
      {"-long -return_structs", " -long"},
      {"-long -return_structs", "-lo"},
      {"-long -return_structs", "-verbose"},
      {"-long -return_structs", "-lib"},
      {"BAAAAAA", "BAAAAAAA"},
      {"-1\n", "-2147483648\n"},
      {"1\n3\n", "3\n3\n"},
      {"3\n010aff", "-3\n010aff"},
      {"3\n010aff", "2147483647\n010aff"},
      {"010aff", "010aFF"},
      {"010aff", "010aff00"},
      {"5000000000", "soon"},
      {"\n2\n", "\n-2\n"},
      {"\n2\n", "\n2000000000\n"},
      {"tffftf", "tffft"},
      {"tffftf", "tffftf" + std::string(486, 'n')},
      {"-----", "------"},
  };
  for (const auto& [from, to] : edits) EXPECT_THROW(parse(edited(from, to)), FatalError) << to;
  // The cuts go from an empty text to one that lacks only its last line end.
  for (std::size_t length = 0; length < sample_text.size(); ++length)
    EXPECT_THROW(parse(sample_text.substr(0, length)), FatalError) << length;
}

TEST(Spec, EveryKindOfEntryIsOutlined) {
  // Numbers have their high byte first. A mode takes two bytes: 4, 100 is 4 * 256 + 100 = 1124.
  // The number of elements takes three: 1, 17, 112 is 65536 + 4352 + 112 = 70000.
  const std::pair<SpecBytes, std::string> entries[] = {
      {{1, 1, 'x', 4, 100}, R"(IDENTIFIER: "x" mode=1124)"},
      {{2, 1, 'k', 1, 44, 0, 15}, R"(BIVAL: "k" mode=15 bival=300)"},
      {{3, 1, 'm', 0, 100, 1}, R"(modename: "m" mode=100 has gen routine)"},
      {{4, 1, '+', 6, 0, 1, 0, 2, 0, 3}, R"(OPERATOR: "+" prio=6 lhs=1 rhs=2 res=3)"},
      {{5, 1, 'b', 9, 0, 0, 0, 2, 0, 3, 0, 99}, R"(BIOP: "b" prio=9 lhs=0 rhs=2 res=3 biop=99)"},
      {{6, 0, 100, 0, 5}, "proc: mode=100 res=5"},
      {{7, 0, 100, 0, 5, 2, 0, 7, 0, 8}, "procp: mode=100 res=5 params=2"},
      {{8, 0, 100, 2, 0, 7, 0, 8}, "union: mode=100 nmodes=2"},
      {{9, 0, 100, 2, 0, 7, 1, 'a', 0, 8, 2, 'b', 'c'}, "struct: mode=100 nfields=2"},
      {{10, 0, 100, 0, 8, 1, 17, 112}, "istruct: mode=100 elemmode=8 noelems=70000"},
      {{11, 0, 100, 0, 8, 0}, "flex vector: mode=100 elemmode=8"},
      {{12, 0, 100, 0, 8, 3, 2}, "non-flex array: mode=100 elemmode=8 dims=3"},
      {{13, 0, 100, 0, 8}, "straight: mode=100 elemmode=8"},
      {{14, 1, 1, 'y', 0, 15}, "   invalid type: 14"},
  };
  // The entries are run together, so each is found only if the one before it was read to its exact
  // end. Kind 14 has to be last: the bytes behind it would make an IDENTIFIER "y", but the outline
  // stops at a kind it does not know.
  SpecBytes spec;
  std::vector<std::string> expected, outline;
  for (const auto& [bytes, description] : entries) {
    spec.insert(spec.end(), bytes.begin(), bytes.end());
    expected.push_back(description);
  }
  for (const SpecEntry& entry : spec_outline(spec)) outline.push_back(entry.description);
  EXPECT_EQ(outline, expected);
  EXPECT_THROW(spec_outline({1, 200, 'x', 0, 15}), FatalError);
}

// Only procedures and operators deliver values, and an INT is delivered alike by every translation.
TEST(Spec, DependsOnTheOptionsOnlyThroughWhatItKeeps) {
  struct Case {
    const char* keeps;
    SpecBytes bytes;
    bool on_length_naming, on_result_delivery;
  };
  // Modes 14, 15 and 16 are INT lowered, plain and raised, and the 4 in 4, 23 makes a REF of mode
  // 23. Mode 101 is described only after the procedure that delivers it. An unknown kind counts as
  // depending on both options, as nothing can be told of it.
  const Case cases[] = {
      {"INT", {1, 1, 'x', 0, 15}, false, false},
      {"a lowered INT", {1, 1, 'x', 0, 14}, true, false},
      {"a raised INT in a structure",
       {9, 0, 100, 1, 0, 16, 1, 'a', 1, 1, 'x', 0, 100},
       true,
       false},
      {"PROC INT", {6, 0, 100, 0, 15, 1, 1, 'p', 0, 100}, false, false},
      {"PROC COMPL", {6, 0, 100, 0, 23, 1, 1, 'p', 0, 100}, false, true},
      {"PROC REF COMPL", {6, 0, 100, 4, 23, 1, 1, 'p', 0, 100}, false, false},
      {"PROC STRING", {6, 0, 100, 0, 26, 1, 1, 'p', 0, 100}, false, true},
      {"PROC of a user mode",
       {6, 0, 100, 0, 101, 11, 0, 101, 0, 15, 2, 1, 1, 'p', 0, 100},
       false,
       true},
      {"an operator of a row", {4, 1, '+', 6, 0, 27, 0, 27, 0, 27}, false, true},
      {"a BIOP of a row", {5, 1, '+', 6, 0, 27, 0, 27, 0, 27, 0, 1}, false, false},
      {"an unknown kind", {14, 1, 'y', 0, 15}, true, true},
  };
  for (const Case& c : cases) {
    const SpecDependence dependence = dependence_of(c.bytes);
    EXPECT_EQ(dependence.on_length_naming, c.on_length_naming) << c.keeps;
    EXPECT_EQ(dependence.on_result_delivery, c.on_result_delivery) << c.keeps;
  }

  const InterfaceOptions plain, returned{.return_structs = false};
  const SpecDependence on_results{.on_result_delivery = true};
  // Only the option that the spec depends on is compared, so the difference in length naming does
  // not matter here. Unknown options, nullopt, hold only where there is no dependence.
  EXPECT_TRUE(on_results.holds_for(
      returned,
      InterfaceOptions{.length_naming = LengthNaming::long_raises, .return_structs = false}));
  EXPECT_FALSE(on_results.holds_for(plain, returned));
  EXPECT_FALSE(on_results.holds_for(std::nullopt, plain));
  EXPECT_TRUE(SpecDependence().holds_for(std::nullopt, returned));
}

}  // namespace
}  // namespace vantel
