// The spec of a DECS module: its bytes, what it cannot hold, and what its users make of a damaged
// one.

#include <gmock/gmock.h>

#include <sstream>

#include "tests/programs/workbench.h"

namespace test {
namespace {

using testing::HasSubstr;

// Lines of a module information file, counted from 0.
constexpr std::size_t context_level_line = 6;
constexpr std::size_t type_line = 10;
constexpr std::size_t formal_number_line = 15;
constexpr std::size_t length_line = 19;
constexpr std::size_t spec_line = 20;

std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// `item` for each number from 1 to `count`, which stands in it as "#".
std::string numbered(int count, const std::string& item) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    for (char c : item) text += c == '#' ? std::to_string(n) : std::string(1, c);
    text += '\n';
  }
  return text;
}

class Interface : public testing::Test {
 protected:
  Outcome keep(const std::string& body, const std::string& name = "base") const {
    bench.write(name + ".a68", "DECS " + name + " CONTEXT VOID :\n" + body + "\nFINISH\n");
    return bench.quarvel(name + ".a68");
  }

  Outcome use(const std::string& body, const std::string& modules = "USE base",
              const std::string& options = {}) const {
    bench.write("user.a68",
                "PROGRAM user CONTEXT VOID " + modules + " BEGIN\n" + body + "\nEND FINISH\n");
    return bench.quarvel(options + " user.a68");
  }

  std::vector<std::string> modinfo() const {
    std::vector<std::string> lines;
    std::istringstream in(bench.read("base.m"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  void replace_line(std::size_t number, const std::string& replacement) const {
    std::vector<std::string> lines = modinfo();
    lines.at(number) = replacement;
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    bench.write("base.m", text);
  }

  void replace_spec(const std::string& bytes) const {
    const std::string digits = without_blanks(bytes);
    replace_line(spec_line, digits);
    replace_line(length_line, std::to_string(digits.size() / 2));
  }

  Workbench bench;
};

TEST_F(Interface, IsCodedAsOtherModulesExpect) {
  const std::pair<const char*, const char*> cases[] = {
      {"INT x = 1 KEEP x", "01 0178 000f"},
      {"MODE S = STRUCT (CHAR c); STRUCT (INT a, REF S b) x KEEP x",
       "09 0064 02 000f 0161 0465 0162  09 0065 01 0008 0163  01 0178 0464"},
      {"MODE A = STRUCT 70000 CHAR, B = REF REF A KEEP A, B",
       "0a 0064 0008 011170  03 0161 0064 00  03 0162 0864 00"},
      {"MODE V = FLEX VECTOR [1] INT KEEP V",
       "0b 0064 000f 00  07 0065 0064 01 0007  03 0176 0064 01"},
      {"PRIO P = 3; OP (INT, BOOL) VOID P = BIOP 1000; REAL r = BIOP 300 KEEP P (INT, BOOL), r",
       "07 0064 0005 02 000f 0007  05 0170 03 000f 0007 0005 03e8  02 0172 012c 0013"},
      {"OP (INT) INT Z = BIOP 0; INT x = BIOP 0 KEEP Z (INT), x",
       "07 0064 000f 01 000f  05 017a 01 0000 000f 000f 0000  02 0178 0000 000f"},
  };
  for (const auto& [body, bytes] : cases) {
    const Outcome outcome = keep(body);
    ASSERT_EQ(outcome.status, 0) << body << outcome.err;
    EXPECT_EQ(modinfo().at(spec_line), without_blanks(bytes)) << body;
  }
}

TEST_F(Interface, RefusesWhatItCannotHold) {
  const std::pair<std::string, const char*> cases[] = {
      {"MODE S = STRUCT (" + numbered(255, "INT f#,") + "INT last) KEEP S", "(209)"},
      {"PROC (" + numbered(255, "INT,") + "INT) VOID p = SKIP KEEP p", "(209)"},
      {"MODE R = " + numbered(64, "REF") + "INT KEEP R", "(209)"},
      {"INT b = BIOP 65536 KEEP b", "(209)"},
      {numbered(925, "MODE M# = STRUCT (INT f#);") + "INT x = 0 KEEP" + numbered(925, " M#,") + "x",
       "(206)"},
  };
  for (const auto& [body, message] : cases) {
    const Outcome outcome = keep(body);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(message));
    EXPECT_FALSE(bench.has("base.m"));
  }
}

TEST_F(Interface, TakesRoomOnlyForModesThatAreNew) {
  const std::string modes = numbered(400, "MODE M# = STRUCT (REF M# f#);") + "INT x = 0 KEEP" +
                            numbered(400, " M#,") + "x";
  for (const char* name : {"base", "twin", "triplet"}) ASSERT_EQ(keep(modes, name).status, 0);
  const std::string own = numbered(590, "MODE N# = STRUCT (INT g#);");
  EXPECT_EQ(use(own + "SKIP", "USE base, twin, triplet").status, 0);

  ASSERT_EQ(bench.run("mkdir library && cp base.m library").status, 0);
  const Outcome full =
      use(own + numbered(4, "MODE P# = STRUCT (INT h#);") + "M1 m; SKIP", "", "-lib library");
  EXPECT_EQ(full.status, 1);
  EXPECT_THAT(full.err, HasSubstr("(206)"));
}

// No BIOP value can be translated, so the mode is seen in a diagnostic.
TEST_F(Interface, GivesABiopValueTheModeThatItsUserKnows) {
  ASSERT_EQ(keep("MODE S = STRUCT (INT a) KEEP S", "first").status, 0);
  ASSERT_EQ(keep("STRUCT (INT a) x = BIOP 1; STRUCT (BOOL b) y = SKIP KEEP x, y").status, 0);
  EXPECT_THAT(use("INT i = x; SKIP", "USE first, base").err,
              HasSubstr("(110) S cannot be coerced to INT"));
}

TEST_F(Interface, MayArriveFromTheLibraryInsideAModeDeclaration) {
  ASSERT_EQ(
      keep("MODE S = STRUCT (INT a); PROC last = ([] S r) INT: a OF r[UPB r] KEEP S, last").status,
      0);
  ASSERT_EQ(keep("MODE T = STRUCT (INT b); [2] T two KEEP T, two", "rows").status, 0);
  ASSERT_EQ(bench.run("mkdir library && mv *.m library").status, 0);
  const Outcome outcome =
      use("MODE A = [1:3] S, B = [1:2] T, C = STRUCT (BOOL c); A x; B y;\n"
          "a OF x[3] := 40; b OF y[2] := 2; two := y;\n"
          "PROC (INT) VOID quit = ALIEN \"exit\" \"#include <stdlib.h>\";\n"
          "quit(last(x) + b OF two[2])",
          "", "-lib library");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ASSERT_EQ(bench.compile(c_compilers().front()).status, 0);
  EXPECT_EQ(bench.run_program().status, 42);
}

TEST_F(Interface, IsRefusedOutsideItsContext) {
  ASSERT_EQ(keep("INT x = 1 KEEP x").status, 0);
  replace_line(context_level_line, "1");
  const Outcome outcome = use("SKIP");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("(130) decs module base in wrong context"));
}

// No module information is written for a program, so that of a DECS module is made to look like it.
TEST_F(Interface, OfAProgramServesNeitherForUseNorAsAContext) {
  ASSERT_EQ(keep("INT x = 1 KEEP x").status, 0);
  replace_line(type_line, "1");
  replace_line(formal_number_line, "1");
  const std::pair<const char*, const char*> cases[] = {
      {"CONTEXT VOID USE base", "(129) base not accessible here"},
      {"CONTEXT other IN base", "(124) module base no longer has the same formals"},
      {"CONTEXT base IN base", "(804)"},
  };
  for (const auto& [heading, message] : cases) {
    bench.write("user.a68", std::string("PROGRAM user ") + heading + " (SKIP) FINISH\n");
    const Outcome outcome = bench.quarvel("user.a68");
    EXPECT_EQ(outcome.status, 1) << heading;
    EXPECT_THAT(outcome.err, HasSubstr(message));
  }
}

TEST_F(Interface, IsRejectedWhenDamaged) {
  ASSERT_EQ(keep("INT x = 1 KEEP x").status, 0);
  const std::string x = " 01 0178 0064";  // x has the first mode that the spec describes.
  replace_spec("06 0064 000f" + x);
  ASSERT_EQ(use("SKIP").status, 0);

  const std::pair<const char*, std::string> cases[] = {
      {"an entry cut short", "01 0178 00"},
      {"a name that runs off the end", "01 7f78 000f"},
      {"kind 0", "00 0178 000f"},
      {"an unknown kind", "0e 0064 000f" + x},
      {"a mode without an entry", x},
      {"a gap in the mode numbers", "06 0065 000f  01 0178 0065"},
      {"a mode described twice", "06 0064 000f  06 0064 0007" + x},
      {"modes but no declaration", "06 0064 000f"},
      {"an entry for a standard mode", "06 000f 0007  01 0178 000f"},
      {"no mode", "01 0178 0000"},
      {"the fault mode", "01 0178 0006"},
      {"a number between the standard modes and the others", "01 0178 0040"},
      {"PROC of itself", "06 0064 0064" + x},
      {"a structure inside itself", "09 0064 01 0064 0161" + x},
      {"a structure without fields", "09 0064 00" + x},
      {"a union inside a union", "08 0064 02 000f 0065  08 0065 02 0007 0008" + x},
      {"a row of no dimensions", "0c 0064 000f 00 02" + x},
      {"two dimensions without the first", "0c 0064 000f 02 02" + x},
      {"a structure that holds an XTYPE", "09 0064 01 001d 0161" + x},
      {"a routine that takes a FORMAT", "04 012b 01 0000 0009 000f"},
      {"priority 0", "04 012b 00 000f 000f 000f"},
      {"more declarations than kept entries", "01 0178 000f  01 0179 000f"},
  };
  for (const auto& [damage, bytes] : cases) {
    replace_spec(bytes);
    const Outcome outcome = use("SKIP");
    EXPECT_EQ(outcome.status, 1) << damage;
    EXPECT_THAT(outcome.err, HasSubstr("(261)")) << damage;
  }

  // A macro needs no C type, but a variable does.
  ASSERT_EQ(keep("MODE X = XTYPE; INT x := 1 KEEP X, x").status, 0);
  ASSERT_EQ(use("SKIP").status, 0);
  replace_spec("01 0178 041d");
  EXPECT_THAT(use("x; SKIP").err, HasSubstr("(261)"));
}

}  // namespace
}  // namespace test
