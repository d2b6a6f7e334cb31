// A row of bits in memory that someone else owns, searched and changed a word at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace a68 {

constexpr size_t lesser(size_t a, size_t b) { return a < b ? a : b; }
constexpr size_t greater(size_t a, size_t b) { return a < b ? b : a; }
constexpr size_t divide_up(size_t n, size_t unit) { return (n + unit - 1) / unit; }
constexpr size_t round_up(size_t n, size_t unit) { return divide_up(n, unit) * unit; }

// The positions from `first` up to, but not including, `end`.
struct Run {
  size_t first, end;

  size_t size() const { return end - first; }
  bool empty() const { return first == end; }
};

struct Bitmap {
  using Word = uint64_t;
  static constexpr size_t word_bits = 64;

  static constexpr size_t words_for(size_t bits) { return divide_up(bits, word_bits); }

  // For a count from 1 to word_bits.
  static constexpr Word low_bits(size_t count) { return ~Word{0} >> (word_bits - count); }

  Word* words;

  // Clears a bit, and tells whether it was set.
  bool take(size_t position) const {
    Word& word = words[position / word_bits];
    const Word bit = Word{1} << position % word_bits;
    if (!(word & bit)) return false;
    word ^= bit;
    return true;
  }

  void fill(Run run, bool value) const {
    while (!run.empty()) {
      const size_t shift = run.first % word_bits;
      const size_t count = lesser(word_bits - shift, run.size());
      const Word mask = low_bits(count) << shift;
      Word& word = words[run.first / word_bits];
      word = value ? word | mask : word & ~mask;
      run.first += count;
    }
  }

  // Which bits have the value, from this position to the end of its word.
  Word matches_from(size_t position, bool value) const {
    const Word word = words[position / word_bits];
    return (value ? word : ~word) >> position % word_bits;
  }

  // The first position within `range` that has the value, or the end of the range.
  size_t find(Run range, bool value) const {
    for (size_t at = range.first; at < range.end; at = round_up(at + 1, word_bits)) {
      const Word hits = matches_from(at, value);
      if (hits) return lesser(at + std::countr_zero(hits), range.end);
    }
    return range.end;
  }

  // The first stretch of the value within `range`, cut to `longest`. It is empty if there is none.
  Run find_run(Run range, bool value, size_t longest) const {
    const size_t first = find(range, value);
    return {first, find({first, first + lesser(longest, range.end - first)}, !value)};
  }
};

}  // namespace a68
