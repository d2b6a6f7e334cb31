// The C types of ALGOL 68 values, for translated programs and for the C and C++ that serve them.
//
// A row or vector value is a descriptor: it points at elements that it does not own, and slices of
// it share them. The element size is never stored; routines that need it take it as a parameter.
#pragma once

#ifdef __cplusplus
#define A_BEGIN_C extern "C" {
#define A_END_C }
typedef bool A68_BOOL;
#else
#define A_BEGIN_C
#define A_END_C
typedef _Bool A68_BOOL;
#endif

// Descriptors stay in registers only if every routine that is handed one is inlined.
#ifdef __OPTIMIZE__
#define A_INLINE static inline __attribute__((always_inline, unused))
#else
#define A_INLINE static inline __attribute__((unused))
#endif

#define A_RARELY(condition) __builtin_expect(!!(condition), 0)

typedef void A68_VOID;

// Characters compare as signed bytes, whatever the machine's habit.
#ifdef __CHAR_UNSIGNED__
typedef signed char A68_CHAR;
#else
typedef char A68_CHAR;
#endif

typedef signed char A68_SSINT;
typedef short A68_SINT;
typedef int A68_INT;
typedef long A68_LINT;
typedef long long A68_LLINT;

typedef unsigned char A68_SSBITS;
typedef unsigned short A68_SBITS;
typedef unsigned A68_BITS;
typedef unsigned long A68_LBITS;
typedef unsigned long long A68_LLBITS;

typedef float A68_SSREAL;
typedef float A68_SREAL;
typedef double A68_REAL;
typedef long double A68_LREAL;
typedef long double A68_LLREAL;

typedef __SIZE_TYPE__ A_SIZE;

#define A68_TRUE 1
#define A68_FALSE 0
#define A68_NIL ((void*)0)
#define A_MAX_INT __INT_MAX__

// The pointer, which the C compiler can no longer see to be NIL. Following NIL must fault, but
// following one that it can see is a slip that it may take away.
#define A_OPAQUE(pointer)                     \
  ({                                          \
    __typeof__(pointer) A_opaque = (pointer); \
    __asm__("" : "+r"(A_opaque));             \
    A_opaque;                                 \
  })

// One dimension of a row. It is empty when upb < lwb; the stride is counted in elements.
typedef struct A_DIM {
  A68_INT lwb, upb, stride;
} A_DIM;

// Each of these declares `struct tag`. A vector of length 0 or less is empty, and the pointer of an
// empty value, which may be nil, is never followed.
#define A_VECTOR(element, tag) \
  struct tag {                 \
    element* data;             \
    A68_BITS type;             \
    A68_INT upb;               \
  }

#define A_ROW(element, tag, dimensions) \
  struct tag {                          \
    element* data;                      \
    A68_BITS type;                      \
    A_DIM dim[dimensions];              \
  }

#define A_ISTRUCT(element, count, tag) \
  struct tag {                         \
    element data[count];               \
  }

// A procedure with nil `nonlocals` is a plain C function; any other takes them as a last argument.
#define A_PROCEDURE(result, tag, parameters, parameters_and_nonlocals) \
  struct tag {                                                         \
    union {                                                            \
      result(*fn_global) parameters;                                   \
      result(*fn_nonglobal) parameters_and_nonlocals;                  \
    } fn;                                                              \
    void* nonlocals;                                                   \
  }

#define A_CALLPROC(procedure, arguments, arguments_and_nonlocals)              \
  ((procedure).nonlocals ? (procedure).fn.fn_nonglobal arguments_and_nonlocals \
                         : (procedure).fn.fn_global arguments)

// A procedure that is called again and again where its value cannot change is called in a form
// whose function always takes nonlocals, so that no call tests them: a plain C function is reached
// through `plain`, a function of the same type that is given the plain one as its nonlocals and
// calls it. The form is a procedure value as good as the one it is made of.
#define A_CALLABLE(procedure, plain)                                                   \
  ((__typeof__(procedure)){                                                            \
      {.fn_nonglobal = (procedure).nonlocals ? (procedure).fn.fn_nonglobal : (plain)}, \
      (procedure).nonlocals ? (procedure).nonlocals : (void*)(procedure).fn.fn_global})
#define A_CALL_CALLABLE(procedure, arguments_and_nonlocals) \
  ((procedure).fn.fn_nonglobal arguments_and_nonlocals)
// What `plain` calls: the function that A_CALLABLE made the nonlocals of a procedure of `type`.
#define A_PLAIN_FUNCTION(type, nonlocals) ((__typeof__(((type*)0)->fn.fn_global))(nonlocals))
// Whether the callable form reaches a plain C function through `plain`. A loop that calls the form
// is written twice, the same, and the first runs where this holds: there the C compiler knows the
// function that it calls, and calls the plain one itself, as `plain` would.
#define A_IS_PLAIN(procedure, plain) ((procedure).fn.fn_nonglobal == (plain))

// Any structured object seen as a sequence, through a procedure that picks out one element.
#define A_STRAIGHT(result, tag)                                               \
  struct tag {                                                                \
    void* object;                                                             \
    A_PROCEDURE(result, , (A68_INT, void*), (A68_INT, void*, void*)) element; \
    A68_INT upb;                                                              \
  }

// The type word of a descriptor is this mark plus the number of dimensions, 0 for a vector.
#define A_DESCRIPTOR_MARK 0x80170a94u
#define A_DIMENSIONS(descriptor) \
  ((int)((sizeof(descriptor) - sizeof(void*) - sizeof(A68_BITS)) / sizeof(A_DIM)))
#define A_TYPE_WORD(descriptor) (A_DESCRIPTOR_MARK + A_DIMENSIONS(descriptor))

// A user's mode that equals a standard one is an alias of its tag. The numbers are those of the
// standard modes under the default naming of lengths.
// clang-format off
typedef struct A68t22 { A68_LREAL  Re, Im; } A68_LCOMPL, A68_LLCOMPL;
typedef struct A68t23 { A68_REAL   Re, Im; } A68_COMPL;
typedef struct A68t24 { A68_SREAL  Re, Im; } A68_SCOMPL;
typedef struct A68t25 { A68_SSREAL Re, Im; } A68_SSCOMPL;
typedef A_VECTOR(A68_CHAR, A68t26) A68_VC;
typedef A_ROW(A68_CHAR, A68t27, 1) A68_RC;
// clang-format on

// The number of elements along a dimension.
A_INLINE A68_LINT A_extent(A_DIM dim) {
  return dim.upb < dim.lwb ? 0 : (A68_LINT)dim.upb - dim.lwb + 1;
}

// The dimension 1:count.
A_INLINE A_DIM A_dimension(A68_INT count, A68_INT stride) {
  A_DIM dim = {1, count, stride};
  return dim;
}

// A string over characters that are not copied.
A_INLINE A68_VC A_string_view(const void* characters, A68_INT length) {
  A68_VC string = {(A68_CHAR*)characters, A_DESCRIPTOR_MARK, length};
  return string;
}

A_INLINE A68_VC A_c_string_view(const char* text) {
  return A_string_view(text, (A68_INT)__builtin_strlen(text));
}

// The size of each standard mode, in bits.
#define A_WIDTH(type) ((int)(8 * sizeof(type)))
#define A_SZ_BOOL A_WIDTH(A68_BOOL)
#define A_SZ_CHAR A_WIDTH(A68_CHAR)
#define A_SZ_SSBITS A_WIDTH(A68_SSBITS)
#define A_SZ_SBITS A_WIDTH(A68_SBITS)
#define A_SZ_BITS A_WIDTH(A68_BITS)
#define A_SZ_LBITS A_WIDTH(A68_LBITS)
#define A_SZ_LLBITS A_WIDTH(A68_LLBITS)
#define A_SZ_SSINT A_WIDTH(A68_SSINT)
#define A_SZ_SINT A_WIDTH(A68_SINT)
#define A_SZ_INT A_WIDTH(A68_INT)
#define A_SZ_LINT A_WIDTH(A68_LINT)
#define A_SZ_LLINT A_WIDTH(A68_LLINT)
#define A_SZ_SSREAL A_WIDTH(A68_SSREAL)
#define A_SZ_SREAL A_WIDTH(A68_SREAL)
#define A_SZ_REAL A_WIDTH(A68_REAL)
#define A_SZ_LREAL A_WIDTH(A68_LREAL)
#define A_SZ_LLREAL A_WIDTH(A68_LLREAL)
#define A_SZ_SSCOMPL A_WIDTH(A68_SSCOMPL)
#define A_SZ_SCOMPL A_WIDTH(A68_SCOMPL)
#define A_SZ_COMPL A_WIDTH(A68_COMPL)
#define A_SZ_LCOMPL A_WIDTH(A68_LCOMPL)
#define A_SZ_LLCOMPL A_WIDTH(A68_LLCOMPL)
#define A_SZ_VC A_WIDTH(A68_VC)
#define A_SZ_RC A_WIDTH(A68_RC)
#define A_SZ_jmp_buf A_WIDTH(A68_jmp_buf)
#define A_SZ_NIL A_WIDTH(void*)
#define A_SZ_VOID 0

// The heap takes elements of any size, so no field needs padding beyond what C gives it.
#define A_PAD_NIL(name)
#define A_PAD_jmp_buf(name)
#define A_PAD_VOID(name)
#define A_PAD_BOOL(name)
#define A_PAD_CHAR(name)
#define A_PAD_SSBITS(name)
#define A_PAD_SBITS(name)
#define A_PAD_BITS(name)
#define A_PAD_LBITS(name)
#define A_PAD_LLBITS(name)
#define A_PAD_SSINT(name)
#define A_PAD_SINT(name)
#define A_PAD_INT(name)
#define A_PAD_LINT(name)
#define A_PAD_LLINT(name)
#define A_PAD_SSREAL(name)
#define A_PAD_SREAL(name)
#define A_PAD_REAL(name)
#define A_PAD_LREAL(name)
#define A_PAD_LLREAL(name)
#define A_PAD_SSCOMPL(name)
#define A_PAD_SCOMPL(name)
#define A_PAD_COMPL(name)
#define A_PAD_LCOMPL(name)
#define A_PAD_LLCOMPL(name)
#define A_PAD_VC(name)
#define A_PAD_RC(name)
#define A_PAD_ISTRUCT(type, name)
