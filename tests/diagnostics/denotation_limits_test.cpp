// Every size of INT, BITS and REAL, under either choice of the word that raises a length, at the
// limit of what it holds: the largest denotation of each is accepted, with any radix, and the next
// one is refused, each on its own line. One beyond the largest INT is accepted behind a monadic
// minus, as the least.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <sstream>

#include "tests/programs/workbench.h"

namespace {

using Wide = unsigned __int128;  // Holds one beyond the largest LONG BITS.

struct Size {
  const char* words;  // Before the mode and before the denotation.
  int bits;           // Of its INT and BITS.
  const char* largest_real;
  const char* too_large_real;
};

struct Naming {
  const char* option;
  std::vector<Size> sizes;
};

const Size short_short{"SHORT SHORT ", 8, "3.4e38", "3.5e38"};
const Size short_{"SHORT ", 16, "3.4e38", "3.5e38"};
const Size plain{"", 32, "1.7e308", "1.8e308"};
const Size long_{"LONG ", 64, "1.1e4932", "1.2e4932"};
const Size long_long{"LONG LONG ", 64, "1.1e4932", "1.2e4932"};

const Naming namings[] = {{"", {short_short, short_, plain, long_}},
                          {"-long", {short_, plain, long_, long_long}}};

std::string decimal(Wide value) {
  std::string digits;
  do digits.insert(digits.begin(), char('0' + int(value % 10)));
  while ((value /= 10) != 0);
  return digits;
}

std::string in_radix(Wide value, int radix) {
  std::string digits;
  do digits.insert(digits.begin(), "0123456789abcdef"[int(value % radix)]);
  while ((value /= radix) != 0);
  return std::to_string(radix) + "r" + digits;
}

// One declaration to a line.
struct Source {
  std::string text;
  int lines = 0;

  void declare(const Size& size, const char* mode, const std::string& value) {
    text += concat(size.words, mode, " x", std::to_string(++lines), " = ", value, ";\n");
  }

 private:
  static std::string concat(auto... parts) { return (std::string(parts) + ...); }
};

// The declarations that draw a diagnostic, by number; 0 for any other diagnostic.
std::set<int> refused_in(const Naming& naming, const Source& body) {
  const test::Workbench bench;
  bench.write("limits.a68",
              "PROGRAM limits CONTEXT VOID BEGIN\n" + body.text + "SKIP END FINISH\n");
  const test::Outcome outcome = bench.quarvel(std::string(naming.option) + " limits.a68");
  const std::regex error(R"(line (\d+): ERROR (\(30[123]\) )?)");
  std::set<int> refused;
  std::istringstream err(outcome.err);
  for (std::string line; std::getline(err, line);)
    if (std::smatch found; std::regex_search(line, found, error))
      refused.insert(found[2].matched ? std::stoi(found[1]) - 1 : 0);
  return refused;
}

TEST(Denotations, hold_up_to_the_limit_of_every_size) {
  for (const Naming& naming : namings) {
    SCOPED_TRACE(naming.option);
    Source accepted, refused;
    for (const Size& size : naming.sizes) {
      const Wide beyond_int = Wide{1} << (size.bits - 1);
      const Wide beyond_bits = Wide{1} << size.bits;
      const std::string words = size.words;
      accepted.declare(size, "INT", words + decimal(beyond_int - 1));
      accepted.declare(size, "INT", "- " + words + decimal(beyond_int));
      accepted.declare(size, "INT", words + "000" + decimal(beyond_int - 1));
      refused.declare(size, "INT", words + decimal(beyond_int));
      refused.declare(size, "INT", "- " + words + decimal(beyond_int + 1));
      for (const int radix : {2, 4, 8, 16}) {
        accepted.declare(size, "BITS", words + in_radix(beyond_bits - 1, radix));
        refused.declare(size, "BITS", words + in_radix(beyond_bits, radix));
      }
      accepted.declare(size, "REAL", words + size.largest_real);
      refused.declare(size, "REAL", words + size.too_large_real);
    }
    EXPECT_EQ(refused_in(naming, accepted), std::set<int>()) << accepted.text;
    std::set<int> each;
    for (int line = 1; line <= refused.lines; ++line) each.insert(line);
    EXPECT_EQ(refused_in(naming, refused), each) << refused.text;
  }
}

}  // namespace
