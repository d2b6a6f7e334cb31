// Strings and rows of CHAR share their algorithms, as characters a fixed stride apart.
#include "a68library/Asupport/text.h"

#include <cstdint>
#include <cstring>

#include "a68library/Asupport/faults.h"
#include "a68library/Asupport/generators.h"

// Forced inlining lets a stride of 1 that is known at the call settle the stride tests in the
// helpers below.
#define INLINE [[gnu::always_inline]] inline

namespace {

// A view that owns nothing and must not outlive the characters it points to. With stride 3,
// element 2 is data[6].
struct Characters {
  const A68_CHAR* data;
  long count;
  long stride;

  A68_CHAR operator[](long i) const { return data[i * stride]; }
};

INLINE Characters characters(A68_VC string) {
  return {string.data, A_vector_length(string.upb), 1};
}

// A flexible name that was never given a row has bounds 0:0, but no element.
INLINE Characters characters(const A68_RC& row) {
  // The null test comes before the extent, since bounds 0:0 alone would count one character and
  // lead to a read through null.
  return {row.data, row.data ? A_extent(row.dim[0]) : 0, row.dim[0].stride};
}

INLINE A68_CHAR* new_characters(long count) {
  return static_cast<A68_CHAR*>(Agc_new_block(sizeof(A68_CHAR), count, false, false));
}

// Copies from `width` to twice as many bytes, as two moves that may overlap.
template <size_t width>
INLINE void copy_ends(const A68_CHAR* from, size_t count, A68_CHAR* to) {
  // Needs width <= count <= 2 * width. With width 8 and count 11, the moves write bytes 0 to 7 and
  // 3 to 10; bytes 3 to 7 are written twice with the same values.
  std::memcpy(to, from, width);
  std::memcpy(to + count - width, from + count - width, width);
}

// Most strings are so short that calling memcpy would cost more than the copy.
INLINE void copy_bytes(const A68_CHAR* from, size_t count, A68_CHAR* to) {
  // The tests must run from large to small, so that each width covers at least half of the count.
  // A count of 0 passes them all and touches neither pointer.
  if (count > 32) return void(std::memcpy(to, from, count));
  if (count >= 16) return copy_ends<16>(from, count, to);
  if (count >= 8) return copy_ends<8>(from, count, to);
  if (count >= 4) return copy_ends<4>(from, count, to);
  if (count >= 2) return copy_ends<2>(from, count, to);
  if (count == 1) *to = *from;
}

// The target is packed whatever the stride of the source.
INLINE void copy(Characters from, A68_CHAR* to) {
  if (from.stride == 1) return copy_bytes(from.data, from.count, to);
  for (long i = 0; i < from.count; ++i) to[i] = from[i];
}

// Going through memcpy allows any alignment, which a cast to uint64_t* would not.
INLINE uint64_t word_at(const A68_CHAR* data) {
  uint64_t word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

// How many characters agree, of the first `count`. Neighbours are compared a word at a time.
INLINE long agreement(Characters a, Characters b, long count) {
  // Unequal words only end the fast loop; the character loop then finds the place, so byte order
  // does not matter. With count 11 and a difference at 9, the first word agrees, a second would
  // pass the end, and the loop goes from 8 to 9.
  constexpr long word = sizeof(uint64_t);
  long i = 0;
  if (a.stride == 1 && b.stride == 1) {
    while (i + word <= count && word_at(a.data + i) == word_at(b.data + i)) i += word;
  }
  while (i < count && a[i] == b[i]) ++i;
  return i;
}

INLINE bool equal(Characters a, Characters b) {
  if (a.count != b.count) return false;
  // The test for a positive count keeps the null pointer of an empty string away from memcmp.
  if (a.count > 0 && a.stride == 1 && b.stride == 1) return !std::memcmp(a.data, b.data, a.count);
  return agreement(a, b, a.count) == a.count;
}

// A proper prefix comes first: for "ab" and "abc" the agreement is 2, all of the shorter, so the
// counts decide.
INLINE bool less(Characters a, Characters b) {
  const long shorter = a.count < b.count ? a.count : b.count;
  const long i = agreement(a, b, shorter);
  return i < shorter ? a[i] < b[i] : a.count < b.count;
}

INLINE A68_VC join(Characters a, Characters b) {
  A68_CHAR* data = new_characters(a.count + b.count);
  copy(a, data);
  copy(b, data + a.count);
  return A_string_view(data, static_cast<A68_INT>(a.count + b.count));
}

// Doubles the part already filled. For 3 characters 5 times, it holds 3, 6, 12 and then 15, the
// last copy being cut to 3. No copy is longer than what is done, so source and target never
// overlap.
A68_VC repeat(Characters part, A68_INT times) {
  if (part.count == 0 || times <= 0) return A_string_view(nullptr, 0);
  const long count = part.count * times;
  A68_CHAR* data = new_characters(count);
  copy(part, data);
  for (long done = part.count; done < count; done *= 2) {
    std::memcpy(data + done, data, done < count - done ? done : count - done);
  }
  return A_string_view(data, static_cast<A68_INT>(count));
}

// An empty row is always 1:0.
A68_RC as_row(A68_VC string, A68_INT lwb) {
  A68_RC row{string.data, A_TYPE_WORD(A68_RC), {A_dimension(0, 1)}};
  if (string.upb == 0) return row;
  row.dim[0].lwb = lwb;
  // Taking 1 from the length first keeps the last valid case from overflowing. With lower bound 5
  // and 3 characters, the upper bound is 7.
  if (__builtin_add_overflow(lwb, string.upb - 1, &row.dim[0].upb)) A_subscript_fault();
  return row;
}

}  // namespace

A68_BOOL A_string_eq(A68_VC a, A68_VC b) { return equal(characters(a), characters(b)); }
A68_BOOL A_string_lt(A68_VC a, A68_VC b) { return A_string_before(a, b); }
A68_BOOL A_row_string_eq(A68_RC a, A68_RC b) { return equal(characters(a), characters(b)); }
A68_BOOL A_row_string_lt(A68_RC a, A68_RC b) { return less(characters(a), characters(b)); }

A68_VC A_string_join(A68_VC a, A68_VC b) { return join(characters(a), characters(b)); }

A68_RC A_row_join(A68_RC a, A68_RC b) {
  // The lower bound comes from the first operand that has characters: 3:4 joined with 1:3 gives
  // 3:7.
  const A68_RC& leader = characters(a).count > 0 ? a : b;
  return as_row(join(characters(a), characters(b)), leader.dim[0].lwb);
}

A68_VC A_string_concat(A68_VC a, A68_VC b) {
  // With an empty operand the other is returned as it is, sharing its characters, and nothing is
  // allocated.
  return a.upb <= 0 ? b : b.upb <= 0 ? a : A_string_join(a, b);
}

A68_RC A_row_concat(A68_RC a, A68_RC b) {
  // Here the surviving row also keeps its own bounds and stride.
  return characters(a).count == 0 ? b : characters(b).count == 0 ? a : A_row_join(a, b);
}

// Twice the length, as far as an INT counts.
void A_string_regrow(A68_VC* variable, A68_GROWTH* growth, A68_VC tail) {
  constexpr long least_room = 16;
  const Characters a = characters(*variable), b = characters(tail);
  const long count = a.count + b.count;
  // A count of 5 gets room 16, and 20 gets 40. From half of A_MAX_INT on, the room is just the
  // count, so the doubling cannot pass an INT.
  const long room = count < A_MAX_INT / 2 ? (count < least_room ? least_room : 2 * count) : count;
  A68_CHAR* data = new_characters(room);
  copy(a, data);
  copy(b, data + a.count);
  *growth = {data, room};
  *variable = A_string_view(data, static_cast<A68_INT>(count));
}

A68_VC A_chars_to_string(A68_CHAR first, A68_CHAR second) {
  // Pointing at the parameters is fine because join copies them before returning.
  return join({&first, 1, 1}, {&second, 1, 1});
}

A68_VC A_char_repeat(A68_CHAR character, A68_INT times) {
  return repeat({&character, 1, 1}, times);
}

A68_VC A_string_repeat(A68_VC string, A68_INT times) { return repeat(characters(string), times); }

A68_RC A_row_repeat(A68_RC row, A68_INT times) {
  return as_row(repeat(characters(row), times), row.dim[0].lwb);
}
