// The operators on scalars and COMPL; unions, straights, closures and the module's frame.
#include "Asupport/chain.h"
#include "check.h"

// Tries the operator macros on edge cases whose results are known beforehand, each group in a
// static function that main calls after startup and prelude. The groups share nothing and can run
// in any order. Only the module chain needs an order: main fills A_config before it walks the
// chain, and note_line leaves the number of lines and the last of them in two statics for main to
// compare.
static void integers_and_reals(void) {
  CHECK(A_MOD(-7, 3) == 2 && A_MOD(-7, -3) == 2 && A_MOD(7, -3) == 1);
  CHECK(A_MOD(-1, -A_MAX_INT - 1) == A_MAX_INT && A_MOD(-7, 4) == 1 && A_MOD(7, -4) == 3);
  // Volatile operands keep these remainders from being folded at compile time, as the literal ones
  // above may be.
  volatile A68_INT least = -A_MAX_INT - 1, most = A_MAX_INT, minus = -1;
  CHECK(A_MOD(least, 7) == 5 && A_MOD(most, 7) == 1 && A_MOD(minus, 100000) == 99999);
  CHECK(A_MOD(least, A_MAX_INT) == A_MAX_INT - 1 && A_MOD(minus, A_MAX_INT) == A_MAX_INT - 1);
  CHECK(A_MOD(least, 1) == 0 && A_MOD((short)-32768, 1000) == 232 && A_MOD(least + 7, 7) == 5);
  A68_LINT n = -5000000001, divisor = 9;
  // The divisor must be evaluated once: a second ++ would leave 11.
  CHECK(A_MODAB(n, ++divisor) == 9 && n == 9 && divisor == 10);
  CHECK(A_ABS(-5000000000) == 5000000000 && A_ABS(-0.5f) == 0.5f && 1 / A_ABS(-0.0) > 0);
  CHECK(A_SIGN(-0.1) == -1 && A_SIGN(0) == 0 && A_SIGN(7) == 1);
  CHECK(A_ROUND(2.5, (A68_INT)) == 3 && A_ROUND(-2.5, (A68_INT)) == -3);
  // This is the largest double below a half; adding 0.5 to it rounds to 1, so a plain add and
  // truncate would give 1.
  CHECK(A_ROUND(0.49999999999999994, (A68_INT)) == 0);
  CHECK(A_ROUND(4611686018427387904.5L, (A68_LINT)) == 4611686018427387905);
  CHECK(A_ENTIER(-0.5, (A68_INT)) == -1 && A_ENTIER(-2.0, (A68_INT)) == -2);
  CHECK(A_int_power(2, 31) == -A_MAX_INT - 1 && A_int_power(-3, 3) == -27 &&
        A_int_power(0, 0) == 1);
  CHECK(A_LI_POWER(2, 40, (A68_LINT)) == 1099511627776 && A_LR_POWER(2.0, -2, (A68_REAL)) == 0.25);
}

static void bits(void) {
  A68_BITS word = 0x80000001;
  A68_SBITS half = 0x8001;
  CHECK(A_SHL(word, 1) == 2 && A_SHL(word, -31) == 1 && A_SHR(word, -1) == 2);
  // C leaves shifts by the width or more undefined, yet these must give 0; the last count cannot
  // even be negated in INT.
  CHECK(!A_SHL(word, 32) && !A_SHR(word, 64) && !A_SHR(word, -A_MAX_INT - 1));
  CHECK(A_SHL(half, 1) == 2 && A_SHL((A68_LBITS)1, 63) >> 63);
  CHECK(A_ELEM(1, half, (A68_SBITS), A_SZ_SBITS) && !A_ELEM(31, word, (A68_BITS), A_SZ_BITS));
  // LE asks whether the set bits of one are among those of the other: 2 is the smaller number, but
  // its bit is not in word.
  CHECK(A_LB_LE(1u, word) && !A_LB_LE(2u, word) && A_LB_GE(word, 1u));
}

#define IS_COMPL(z, re, im)               \
  ({                                      \
    __auto_type value = (z);              \
    value.Re == (re) && value.Im == (im); \
  })

static void complex_numbers(void) {
  A68_COMPL z = {3, 4}, i = {0, 2}, huge = {1e300, 1e300}, w;
  CHECK(A_COMPL_ABS(z) == 5 && A_COMPL_ARG(i) > 1.5707 && A_COMPL_ARG(i) < 1.5708);
  CHECK(IS_COMPL(A_COMPL_DIVIDE(w, x, z, i), 2, -1.5));
  // Squaring 1e300 overflows, so the textbook quotient would come out as NaN.
  CHECK(IS_COMPL(A_COMPL_DIVIDE(w, x, huge, huge), 1, 0));
  CHECK(IS_COMPL(A_COMPL_POWER(z, 3), -117, 44) && IS_COMPL(A_COMPL_POWER(i, -2), -0.25, 0));
  CHECK(IS_COMPL(A_COMPL_TIMESAB(w, z, z), -7, 24) && IS_COMPL(A_COMPL_DIVAB(w, x, i, i), 1, 0));
  A68_LCOMPL longer = {1, 1};
  CHECK(A_COMPL_ABS(longer) == __builtin_sqrtl(2));
}

// The data of the first lies at offset 4, and that of the second at 8.
typedef struct {
  A68_INT mode;
  union {
    A68_BOOL mode1;
    A68_INT mode2;
  } data;
} Narrow;

typedef struct {
  A68_INT mode;
  union {
    A68_VC mode1;
    A68_BOOL mode2;
    A68_INT mode3;
  } data;
} Wide;

static void unions(void) {
  Narrow narrow, back;
  Wide wide;
  (void)A_UNITE(narrow, mode2, 2, 12345);
  CHECK(A_UUNITE(wide, 1, narrow).mode == 3 && wide.data.mode3 == 12345);
  // The string is indexed by the old mode: byte 2 is octal 310, which must be read unsigned to
  // give 200 and not -56.
  CHECK(A_UTABUNITE(wide, "\000\001\310", narrow).mode == 200);
  A_UNCPY(back, wide);
  CHECK(back.data.mode2 == 12345);
}

typedef struct {
  A68_INT scale;
} Scale;

static A68_INT scaled(A68_INT i, Ints* vector, void* NonLocals) {
  return A_VINDEX(*vector, i) * ((Scale*)NonLocals)->scale;
}

static void widened(A68_INT i, Ints* vector, A68_COMPL* ReturnedValue) {
  A_PROC_ENTRY(widened);
  *ReturnedValue = A_COMPL_RC(*ReturnedValue, A_VINDEX(*vector, i));
  A_PROC_EXIT(widened);
}

static void straights(void) {
  Ints vector = {(A68_INT[]){5, 6}, 0, 2};
  A_PROCEDURE(A68_INT, A68t40, (A68_INT, Ints*), (A68_INT, Ints*, void*)) pick;
  A_STRAIGHT(A68_INT, A68t41) ints, ints_copy;
  A_CLOSURE(pick, scaled, Scale);
  ((Scale*)pick.nonlocals)->scale = 10;
  CHECK(A_STRINDEX(A_OPSTRAIGHT(&vector, pick, vector.upb, ints), 2, ints_copy) == 60);

  // widened takes no trailing pointer, so the nil nonlocals must select the shorter of the two
  // signatures.
  A_PROCEDURE(A68_VOID, A68t42, (A68_INT, Ints*, A68_COMPL*), (A68_INT, Ints*, A68_COMPL*, void*))
  widen = {{widened}, A68_NIL};
  A_STRAIGHT(A68_VOID, A68t43) compls, compls_copy;
  A68_COMPL z;
  A_OPSTRAIGHT(&vector, widen, vector.upb, compls);
  CHECK(A_STRINDEX_RTN(compls, 1, compls_copy, z).Re == 5);
}

static int chain_lines;
static A68_VC last_line;

static void note_line(A68_VC line) {
  ++chain_lines;
  last_line = line;
}

int main(int argc, char** argv) {
  static A_CONFIG_INFO A_config;
  A_GC_STARTUP(argc);
  A_config.source_file = "/home/m.a68";
  A_config.translation_time = "Wed Feb 23 09:18:26 2000";
  A_config.vantel_version = "Vantel_34.5";
  A_config.name_seed = "ABCDEFG (from seed file) ";
  A_prelude(argc, argv);
  A_PROC_ENTRY(DECS m);

  integers_and_reals();
  bits();
  complex_numbers();
  unions();
  straights();

  walk_module_chain((A_LINEPROC){{note_line}, A68_NIL});
  // The version loses its prefix, the seed its remark, and the time its weekday and seconds.
  CHECK(chain_lines == 3 && IS_TEXT(last_line, "/home/m.a68  34.5 ABCDEFG 23-Feb-2000 09:18"));
  CHECK(program_argc == 1 && program_argv == argv);
  return 0;
}
