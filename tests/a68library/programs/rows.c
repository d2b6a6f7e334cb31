// Generators, slices, assignment, rowing and strings.
#include "check.h"

// Exercises rows, vectors and strings on small arrays whose contents are easy to predict. A row's
// descriptor pairs a data pointer with a lower bound, upper bound and stride for each dimension,
// so the tests compare both the descriptor and the elements reached through it, and tell sharing
// from copying by data pointers or by a later change to the original. Each test makes its own
// rows, apart from the statics that rowing uses, and main calls neither A_GC_STARTUP nor A_prelude
// first.
#define HOLDS(data, ...) !memcmp(data, (A68_INT[]){__VA_ARGS__}, sizeof((A68_INT[]){__VA_ARGS__}))
#define HAS_DIM(row, k, ...) HOLDS(&(row).dim[k], __VA_ARGS__)

static void generators(void) {
  Row3 cube = {.dim = {{0, 1, 0}, {-1, 1, 0}, {5, 8, 0}}};
  A_3INITSTRIDES(cube);
  A_R3LOC(A68_INT, cube);
  // The strides are 12, 4 and 1, so the last element lies at 1 * 12 + 2 * 4 + 3 = 23.
  CHECK(cube.type == 0x80170a97 && &A_R3INDEX(cube, 1, 1, 8) == cube.data + 23);

  Row2 empty = new_row2(A_MAX_INT, -5), nil;
  // The first operand also sets nil, which the second reads; && keeps that order.
  CHECK(!A_RSTRUCTCOMP(empty, A_R2VAC(nil)) && A_RSTRUCTCOMP(nil, (Row2){0}));

  A_VECTOR(A68_LREAL, A68t40) wide = {.upb = 1};
  for (int i = 0; i < 4; ++i, ++wide.upb) {
    A_VLOC(A68_LREAL, wide);
    CHECK((A_SIZE)wide.data % 16 == 0 && (A_SIZE)A_HEAP(A68_LCOMPL) % 16 == 0);
  }
  A68_INT* name;
  CHECK(*A_HEAP_STATIC(A68_INT, name, 7) == 7);
}

static void slices(void) {
  Row2 m = numbered(3, 3), corner;
  Row1 line;
  A_R2TRIM(corner, (m), TRIM(corner, 0, m, 0, 2, 3),
           A_RTSCRIPT(&corner.dim[1], &m.dim[1], 2, 3, 0));
  CHECK(HAS_DIM(corner, 1, 0, 1, 1) && A_R2INDEX(corner, 2, 0) == 8);
  A_R2TRIM(line, (m), 1, TRIM(line, 0, m, 1, 4, 3));
  CHECK(HAS_DIM(line, 0, 1, 0, 1) && line.type == 0x80170a95);
  A_R2STRIP(corner, line);
  CHECK(A_R1INDEX(line, 1) == 6);

  A68_VC s = TEXT("abcde"), part;
  A68_RC row;
  CHECK(IS_TEXT(A_VTRIM(part, (s), A_VTSCRIPT(&(part.upb), (s).upb, 2, 3)), "bc"));
  // The bound of an empty slice is not raised to 0: 1 - 5 + 1 = -3, so a vector is empty at any
  // upb below 1.
  CHECK(A_VTRIM(part, (s), A_VTSCRIPT(&(part.upb), (s).upb, 5, 1)).upb == -3);
  A_VTRIM(row, (s), A_VRTSCRIPT(&(row.dim[0]), (s).upb, 2, 4, 10));
  CHECK(HAS_DIM(row, 0, 10, 12, 1) && A_R1INDEX(row, 12) == 'd' && row.type == 0x80170a95);
}

static void overlapping_assignment(void) {
  Row2 m = numbered(3, 3), from, to;
  Row1 line, column;
  A_R2TRIM(line, m, 2, WHOLE(line, 0, m, 1));
  A_R2TRIM(column, m, WHOLE(column, 0, m, 0), 3);
  // The source comes first: 3, 6, 9 go over row 2. The two share the 6, which must be read before
  // the 9 lands on it, so copying backwards would fail.
  A_R1ASSIGN2(column, line, A68_INT);
  CHECK(HOLDS(m.data, 1, 2, 3, 3, 6, 9, 7, 8, 9));

  m = numbered(3, 3);
  A_R2TRIM(from, m, TRIM(from, 0, m, 0, 1, 2), TRIM(from, 1, m, 1, 1, 2));
  A_R2TRIM(to, m, TRIM(to, 0, m, 0, 2, 3), TRIM(to, 1, m, 1, 2, 3));
  // Here the shared 5 is the source's last element and the target's first, so copying forwards
  // would overwrite it with 1 before it is read.
  A_R2ASSIGN2(from, to, A68_INT);
  CHECK(HOLDS(m.data, 1, 2, 3, 4, 1, 2, 7, 4, 5));

  Ints front = {m.data, 0, 8}, back = {m.data + 1, 0, 8};
  // Moving up by one place must also start from the end, or the first 1 would spread through the
  // vector.
  CHECK(A_VASSIGN2(front, back, A68_INT).data == back.data);
  CHECK(HOLDS(m.data, 1, 1, 2, 3, 4, 1, 2, 7, 4));
}

static void copies(void) {
  Row2 m = numbered(3, 3), corner, copy;
  A_R2TRIM(corner, m, A_RTSCRIPT(&corner.dim[0], &m.dim[0], 2, 3, 5), TRIM(corner, 1, m, 1, 2, 3));
  A_R2COPY(corner, copy, A68_INT);
  A_R2INDEX(m, 2, 2) = 0;
  // The copy is packed, its row stride 2 where m has 3, and it keeps the 5 that has since become 0
  // in m.
  CHECK(HAS_DIM(copy, 0, 5, 6, 2) && HOLDS(copy.data, 5, 6, 8, 9));
  A_R2COPY(copy, copy, A68_INT);
  CHECK(HOLDS(copy.data, 5, 6, 8, 9));

  Row1 unset = {0}, flex;
  // Zeroed bounds would read as 0:0, one element; the copy must instead be the empty 1:0.
  CHECK(A_R1COPY(unset, flex, A68_INT).dim[0].upb == 0 && flex.dim[0].lwb == 1);
}

typedef A_ISTRUCT(A68_INT, 3, A68t41) Three;
typedef A_ISTRUCT(Three, 2, A68t42) Six;
static Six table = {{{{1, 2, 3}}, {{4, 5, 6}}}};
static A_ISTRUCT(A68_CHAR, 3, A68t43) abc = {"abc"};
A_GISVEC(A68_VC, abc_vector, abc, 3)
A_GISARR(A68_RC, abc_row, abc, 3)
A_GISARR(Row2, table_row, table, 2, 3)

static void rowing(void) {
  CHECK(IS_TEXT(abc_vector, "abc") && A_R1INDEX(abc_row, 3) == 'c');
  Row2 shared, copied;
  (void)A_IS2ARR(shared, (&table), Three, 2, 3);
  (void)A_HIS2ARR(copied, table, Three, 2, 3);
  // Written through table_row after both rows exist: shared lies on table and shows 40, copied
  // keeps its own 4.
  A_R2INDEX(table_row, 2, 1) = 40;
  CHECK(A_R2INDEX(shared, 2, 1) == 40 && A_R2INDEX(copied, 2, 1) == 4);

  A68_INT n = 1;
  Ints name, value;
  Row1 line;
  Row3 cube;
  (void)A_VEC(name, (&n), A68_INT*);
  (void)A_HVEC(value, n++, A68_INT);
  CHECK(A_VINDEX(name, 1) == 2 && A_VINDEX(value, 1) == 1);
  (void)A_ISVEC(name, (&table.data[0]), 3, A68_INT);
  A_ARR12(name, shared);
  CHECK(A_R2INDEX(shared, 1, 3) == 3);
  (void)A_VECARR(name, line);
  // Stride 2 picks 1 and 3 of the three elements. Both rowings must keep the bounds 0:1 and the
  // stride in the last dimension for subscript 1 to reach the 3.
  line.dim[0] = (A_DIM){0, 1, 2};
  A_ARR12(line, shared);
  (void)A_ARR23(shared, cube);
  CHECK(A_R3INDEX(cube, 1, 1, 1) == 3 && cube.type == 0x80170a97);

  A_VECTOR(A68_BOOL, A68t44) bools;
  (void)A_WSBVB(bools, 0x8002);
  CHECK(bools.upb == 16 && bools.data[0] && !bools.data[1] && bools.data[14] && !bools.data[15]);
}

static void strings(void) {
  A68_VC ab = TEXT("ab"), empty = A_string_view(A68_NIL, -2), s = empty;
  CHECK(IS_TEXT(empty, "") && A_VC_NE(ab, TEXT("abc")) && A_VC_NE(ab, TEXT("ac")));
  CHECK(A_VC_LT(ab, TEXT("abc")) && A_VC_LE(ab, ab) && A_VC_GE(ab, ab) && !A_VC_LT(ab, ab));
  CHECK(A_VC_LT(empty, ab) && !A_VC_LT(empty, TEXT("")) && A_VC_GT(ab, TEXT("\310")));
  CHECK(A_VC_LT(TEXT("a long name, \310z"), TEXT("a long name, az")) && A_VC_NE(ab, TEXT("bb")));
  // The first character decides, though it is the lowest byte of a word loaded on a little-endian
  // machine.
  CHECK(A_VC_LT(TEXT("azzzzzzz"), TEXT("baaaaaaa")) &&
        A_VC_LT(TEXT("12345678"), TEXT("123456789")));
  // An empty operand lets PLUS answer the other's data, but PLUSAB must copy, so that s has
  // characters of its own.
  CHECK(A_VC_PLUS(empty, ab).data == ab.data && A_VC_PLUS(ab, empty).data == ab.data);
  CHECK(A_VC_PLUSAB(s, ab).data != ab.data);
  A_VC_TOPLUS(s, A_C_PLUS('<', '-'));
  CHECK(IS_TEXT(A_VC_TIMESAB(s, 3), "<-ab<-ab<-ab"));
  CHECK(!A_VC_TIMES(ab, 0).data && !A_C_TIMES('x', -1).upb);
  s = A_C_TIMES('x', 11000000);
  CHECK(s.upb == 11000000 && A_VINDEX(s, s.upb) == 'x');

  A68_RC strided = {"axbx", 0, {{3, 4, 2}}}, abab = {"abab", 0, {{1, 4, 1}}}, row;
  CHECK(A_RC_EQ(A_RC_TIMES(strided, 2), abab) && A_RC_LT(strided, abab));
  row = A_RC_PLUS(strided, abab);
  // The sum starts at the left operand's lower bound, 3, and holds 2 + 4 characters at stride 1.
  CHECK(HAS_DIM(row, 0, 3, 8, 1) && !memcmp(row.data, "ababab", 6));
  row = A_RC_TIMES(strided, 0);
  CHECK(HAS_DIM(row, 0, 1, 0, 1) && A_RC_PLUS(row, strided).data == strided.data);
  A_RC_TOPLUS(row, strided);
  CHECK(row.data != strided.data && HAS_DIM(row, 0, 3, 4, 1) && A_RC_EQ(row, strided));
}

// Characters compare as signed bytes, the first that differ deciding.
static int plainly_before(const A68_CHAR* a, int a_count, const A68_CHAR* b, int b_count) {
  for (int i = 0; i < a_count && i < b_count; ++i)
    if (a[i] != b[i]) return (signed char)a[i] < (signed char)b[i];
  return a_count < b_count;
}

// Strings about a word or two long, differing in each place by a character that sorts before,
// after or the same, or not at all.
static void orderings(void) {
  const A68_CHAR others[] = {'a', 'a' - 1, 'a' + 1, (A68_CHAR)0310, 0};
  A68_CHAR a[40], b[40];
  // Lengths up to 33 pass the ends of words of 8 bytes and blocks of 16 and 32.
  for (int a_count = 0; a_count <= 33; ++a_count) {
    memset(a, 'a', sizeof a);
    for (int b_count = a_count ? a_count - 1 : 0; b_count <= a_count + 1; ++b_count) {
      for (int at = 0; at < b_count; ++at) {
        for (int k = 0; k < (int)sizeof others; ++k) {
          memset(b, 'a', sizeof b);
          b[at] = others[k];
          const A68_VC x = A_string_view(a, a_count), y = A_string_view(b, b_count);
          CHECK(!!A_VC_LT(x, y) == plainly_before(a, a_count, b, b_count) &&
                !!A_VC_GT(x, y) == plainly_before(b, b_count, a, a_count) &&
                !!A_VC_EQ(x, y) == (a_count == b_count && !memcmp(a, b, a_count)));
        }
      }
    }
  }
}

// One comparison finds a subscript outside its bounds just where two would, for bounds and
// subscripts at the ends of INT and about 0: empty dimensions of every length among them.
static void bounds(void) {
  const A68_INT ends[] = {-A_MAX_INT - 1, -A_MAX_INT, -2, -1, 0, 1, 2, A_MAX_INT - 1, A_MAX_INT};
  const int count = sizeof ends / sizeof *ends;
  for (int l = 0; l < count; ++l) {
    for (int u = 0; u < count; ++u) {
      for (int k = 0; k < count; ++k) {
        const A68_INT lwb = ends[l], upb = ends[u], i = ends[k];
        // Testing i - lwb > upb - lwb in unsigned arithmetic would not be enough: with lwb 2 and
        // upb -1 the difference -3 turns into a huge number, and i = 2 would pass as inside.
        CHECK(!!A_outside(i, lwb, upb) == (i < lwb || i > upb));
      }
    }
  }
}

// What a proof has found within the bounds is reached as the untested subscripts reach it.
static void proved(void) {
  Row1 r = new_row1(-2, 2);
  Row2 m = numbered(3, 3);
  Row3 cube;
  (void)A_ARR23(m, cube);
  Ints v = {m.data, 0, 9};
  CHECK(&A_VKNOWN(v, 9) == &A_VAT(v, 9) && &A_R1KNOWN(r, -2) == &A_R1AT(r, -2));
  CHECK(A_R2KNOWN(m, 3, 2) == 8 && A_D2KNOWN(m, 2, 3) == 6 && A_D1KNOWN(r, 2) == A_R1AT(r, 2));
  CHECK(A_R3KNOWN(cube, 1, 3, 1) == 7 && A_D3KNOWN(cube, 1, 1, 3) == 3);
  // A row of one dimension is reached from its origin, as far below the first element as its lower
  // bound says; any other from its descriptor.
  A68_INT* r_origin = A_ORIGIN(r);
  CHECK(&A_R1ORIGIN(r, -2) == &A_R1AT(r, -2) && &A_D1ORIGIN(r, 2) == &A_R1AT(r, 2));
  // The origin is data minus lwb * stride; with lwb -2 it lies two elements above the first.
  CHECK(r_origin - 2 == r.data && A_R2ORIGIN(m, 3, 2) == 8 && &A_VORIGIN(v, 9) == &A_VAT(v, 9));
}

int main(void) {
  bounds();
  proved();
  generators();
  slices();
  overlapping_assignment();
  copies();
  rowing();
  strings();
  orderings();
  return 0;
}
