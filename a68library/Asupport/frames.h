// What frames executable code: the start of a program or module, routines and their closures,
// labels that are reached from other routines, and the gaps in choice clauses.
#pragma once

#include <setjmp.h>

#include "faults.h"
#include "heap.h"
#include "values.h"

A_BEGIN_C

// How a module was translated. The three arrays end with "".
typedef struct A_CONFIG_INFO {
  const char* source_file;
  const char* translation_time;
  const char* vantel_version;
  const char* name_seed;
  const char* spec_change_time;
  char* const* arguments;
  char* const* environment;
  char* const* modinfo_files;
} A_CONFIG_INFO;

// Enters a translated module in the module chain, with its source file for a stamp.
void A_register_config(const A_CONFIG_INFO* config);

// The arguments of main; the count is 0 until they are stored.
extern A68_INT program_argc;
extern char** program_argv;

// A module's initialiser hides this name with its own A_CONFIG_INFO, and that is how A_PROC_ENTRY
// tells it from an ordinary routine. It is defined nowhere.
extern const char A_config;

A_END_C

// What a module declares may go unused, as may a routine's parameters, and C need not say so: a
// routine, a variable, a parameter or a label.
#define A_UNUSED __attribute__((unused))
#define A_STATIC static A_UNUSED

// A generator routine sets the bounds of the row that it makes. Written into its caller, it lets
// the C compiler see them there, where every subscript of the row is checked against them; else a
// generator called from more than one place, or from code that runs once, is often left apart. One
// that sets a jump buffer cannot be inlined, and the translator writes it A_STATIC.
#define A_GENERATOR static inline __attribute__((always_inline, unused))

// clang 14 may overwrite the caller's variable that gave a routine an argument by value in memory
// (a structure, a union, a row's descriptor, a complex number) where the routine's last act is to
// call itself, and it makes that call a jump. A routine that takes such an argument is written with
// this, and keeps its calls.
#ifdef __clang__
#define A_KEEPS_CALLS __attribute__((disable_tail_calls))
#else
#define A_KEEPS_CALLS
#endif

#define A_GC_STARTUP(argc) Agc_startup(&(argc))
#define A_prelude(argc, argv) (program_argc = (argc), program_argv = (argv))

// clang-format off
#define A_PROC_ENTRY(...) \
  _Generic(A_config, A_CONFIG_INFO: A_register_config((const void*)&A_config), default: (void)0)
// clang-format on
#define A_PROC_EXIT(...) ((void)0)

#define A_BIND(procedure, function, environment)                                      \
  ((procedure).fn.fn_nonglobal = (__typeof__((procedure).fn.fn_nonglobal))(function), \
   (procedure).nonlocals = (environment))

#define A_CLOSURE(procedure, function, environment_type) \
  A_BIND(procedure, function, Agc_new_object(sizeof(environment_type), A68_TRUE))

#define A_STACK_CLOSURE(procedure, function, environment) \
  A_BIND(procedure, function, &(environment))

// The mark lets C code, or a reader of a memory dump, recognise an environment.
#define A_CLOSURE_MARK 0x436c6f73
#define A_MARKED_CLOSURE(procedure, function, environment_type) \
  (A_CLOSURE(procedure, function, environment_type),            \
   ((environment_type*)(procedure).nonlocals)->mark = A_CLOSURE_MARK)

typedef struct A68_jmp_buf {
  sigjmp_buf label;
} A68_jmp_buf;

// Keeps a variable in memory, where a jump back into its function finds its latest value.
#define A_PIN(variable) __asm__ volatile("" : : "r"(&(variable)) : "memory")

// A loop may keep a variable of the program in a local, which the C compiler can hold in a
// register, where it must store the variable itself on every turn that a fault could end, and read
// it again after every store through a pointer. It takes the variable into the local before it
// starts, and puts it back before anything that could look at it, and where it ends. Whether it
// does is `kept`, a constant that the end of the module decides: 1 where nothing reaches the
// variable but by its name. clang will not move a store out of a loop where a fault could come
// first, but gcc does, and it measured slower with the copy: only clang is given it.
#ifdef __clang__
#define A_KEEPS(kept) (kept)
#else
#define A_KEEPS(kept) 0
#endif
#define A_KEPT(kept, variable, local) (*(A_KEEPS(kept) ? &(local) : &(variable)))
#define A_TAKE_AGAIN(kept, variable, local) (A_KEEPS(kept) ? (void)((local) = (variable)) : (void)0)
#define A_PUT_BACK(kept, variable, local) (A_KEEPS(kept) ? (void)((variable) = (local)) : (void)0)

// A loop that dispatches on a CASE clause has its switch written again at the end of each part.
// Each copy may also be entered first, as far as the C compiler can tell, by a switch on this
// number (which is 0, and enters none of them): else a part and the copy after it would form a loop
// of their own, which the C compiler would rework as one, making up for it on every way out.
A_INLINE int A_first_copy(void) {
  int copy = 0;
  __asm__("" : "+r"(copy));
  return copy;
}

// Whether the next step would take the counter of a loop out of the range of INT.
#define A_STEP_OVERFLOWS(counter, step) __builtin_add_overflow(counter, step, &(A68_INT){0})

#define A_ENQ_SKIP 0
#define A_IMP_SKIP A_ERROR("attempt to jump to missing ELSE/OUT clause")
