// The collected heap. An allocation gives zeroed memory or ends the program with a fault.
//
// A pointer anywhere into an object, or just past a block of elements, keeps all of it, provided
// that the pointer lies in static data, on the stack, in a register or in the heap itself. Memory
// from malloc is not looked at.
#pragma once

#include "faults.h"
#include "values.h"

A_BEGIN_C

#define A_ALLOCATOR __attribute__((malloc, returns_nonnull))

// Reads A68_GC_DEBUG and A68_GC_POLICY. `base` is the address of a local of main; the scan of the
// stack does not stop there, since other locals of main may lie beyond it.
void Agc_startup(void* base);

// One object; a block of n elements; a block of n 4-byte words. Elements smaller than a pointer are
// never searched for pointers.
void* Agc_1alloc(A68_INT size) A_ALLOCATOR;
void* Agc_nalloc(A68_INT size, A68_LINT n) A_ALLOCATOR;
void* Agc_alloc4(A68_INT n) A_ALLOCATOR;

// Agc_nalloc for a caller who knows whether the elements can hold pointers, and who may be going
// to fill them all, in which case they need not be `zeroed`.
void* Agc_nalloc_as(A68_INT size, A68_LINT n, A68_BOOL scanned, A68_BOOL zeroed) A_ALLOCATOR;

// Adds a segment with room for at least so many objects of one size.
A68_BOOL Agc_grab_seg(A68_INT elsize, A68_INT min_elements);
void Agc_grab_or_fail(A68_INT elsize, A68_INT min_elements);

// Does nothing while the heap is empty, or inside a signal's procedure.
void Agc_collect_now(void);

// `command` is "SET " or "GET " and then MAX HEAP SIZE, MIN HEAP SIZE, MIN SEGMENT SIZE,
// HEAP INCREMENT, POLICY or COLLECTION THRESHOLD. SET answers `value`, GET the parameter, and any
// other command -1.
A68_INT Agc_param(const char* command, A68_INT value);

// To be called by the handler of `signal` (the system's number), with that signal blocked. Runs
// `procedure`, which may allocate and may leave by siglongjmp; no collection starts meanwhile.
// While the heap is busy the signal is only recorded, and is raised again as soon as the heap is
// left. Signals that report a fault of the program cannot wait, and run at once.
void Agc_run_signal(int signal, void (*procedure)(int signal));

// Whether returning from the signal's handler would only meet the fault again, or end the program.
A68_BOOL Agc_reports_fault(int signal);

// The fault of a second activity in the heap.
A_FAULT void Agc_reentered(void);

// The free runs among 64 neighbouring cells, which inline code hands out by itself: bit k stands
// for the kth cell from `base`. So allocation is as quick among scattered survivors as in empty
// space.
typedef struct Agc_cache {
  A68_LBITS free;
  char* base;
} Agc_cache;

enum {
  Agc_grain = 8,         // Cell sizes are multiples of this,
  Agc_block_grain = 16,  // and of this for blocks of elements.
  Agc_largest_cached = 256,
  Agc_cached_sizes = Agc_largest_cached / Agc_grain,
  // Larger cells that need not be cleared, and so hold no pointers, are cached as far as this. A
  // cache takes up to a word of a bitmap at once, which counts as allocated until the next sweep,
  // so the cells are not too large.
  Agc_largest_uncleared = 4096
};

// Indexed by whether the cells are scanned for pointers, and by cell size in grains less one.
extern Agc_cache Agc_caches[2][Agc_cached_sizes];

// Indexed by size class, from Agc_cached_sizes up to that of Agc_largest_uncleared.
extern Agc_cache Agc_large_caches[];

// Gives an empty cache new cells, and answers the first of them, zeroed.
void* Agc_refill_cache(Agc_cache* cache) A_ALLOCATOR;

A_END_C

#ifdef __cplusplus
#define A_CONSTEXPR constexpr
#else
#define A_CONSTEXPR
#endif

// Every object, and every block of elements, takes one cell of the next size class. The classes go
// up by a grain as far as the caches do, and from there in eight steps to each doubling, so that no
// more than a ninth of a large cell is wasted.
enum { Agc_step_bits = 3, Agc_cached_bits = 8 };  // Agc_largest_cached is 1 << Agc_cached_bits.

A_INLINE A_CONSTEXPR A_SIZE Agc_size_class(A_SIZE bytes) {
  A_SIZE last = bytes - 1;
  if (bytes <= Agc_largest_cached) return last / Agc_grain;
  unsigned top_bit = 63 - (unsigned)__builtin_clzll(last);
  A_SIZE step = (last >> (top_bit - Agc_step_bits)) % (1 << Agc_step_bits);
  return Agc_cached_sizes + ((A_SIZE)top_bit - Agc_cached_bits) * (1 << Agc_step_bits) + step;
}

A_INLINE A_CONSTEXPR A_SIZE Agc_class_cell_size(A_SIZE size_class) {
  if (size_class < Agc_cached_sizes) return (size_class + 1) * Agc_grain;
  A_SIZE steps = size_class - Agc_cached_sizes, per_doubling = 1 << Agc_step_bits;
  A_SIZE step_size = (A_SIZE)1 << (Agc_cached_bits + steps / per_doubling - Agc_step_bits);
  return (per_doubling + steps % per_doubling + 1) * step_size;
}

A_INLINE Agc_cache* Agc_cache_for(A_SIZE cell_size, A68_BOOL scanned) {
  return &Agc_caches[scanned][cell_size / Agc_grain - 1];
}

// The cell holds whatever it held before.
A_INLINE A68_BOOL Agc_take_cell(Agc_cache* cache, A_SIZE cell_size, void** cell) {
  A68_LBITS bits = cache->free;
  if (A_RARELY(!bits)) return A68_FALSE;
  cache->free = bits & (bits - 1);
  *cell = cache->base + (unsigned)__builtin_ctzl(bits) * cell_size;
  return A68_TRUE;
}

A_INLINE A_SIZE Agc_object_cell_size(A_SIZE bytes) {
  return (bytes + Agc_grain - 1) & -(A_SIZE)Agc_grain;
}

// A block has at least one byte to spare, so that a pointer just past it is still inside its cell.
A_INLINE A_SIZE Agc_block_cell_size(A_SIZE bytes) {
  return (bytes + Agc_block_grain) & -(A_SIZE)Agc_block_grain;
}

// The zeroing is done here, where the compiler can drop it in favour of the stores that follow.
A_INLINE void* Agc_new_object(A_SIZE size, A68_BOOL scanned) {
  if (size > Agc_largest_cached) return Agc_1alloc((A68_INT)size);
  A_SIZE cell_size = Agc_object_cell_size(size);
  Agc_cache* cache = Agc_cache_for(cell_size, scanned);
  void* cell;
  if (!Agc_take_cell(cache, cell_size, &cell)) return Agc_refill_cache(cache);
  return __builtin_memset(cell, 0, cell_size);
}

// A register that calls preserve may still hold a pointer that its function has done with, such
// as the last one to a large row that an earlier turn of a loop made, and a collection takes every
// such register for a root. This clears them in the function that it is written in; the C compiler
// keeps elsewhere meanwhile whatever it still needs from them.
#if defined(__x86_64__)
#define A_CLEAR_SAVED_REGISTERS()                                           \
  __asm__ volatile(                                                         \
      "xorl %%ebx, %%ebx\n\txorl %%r12d, %%r12d\n\txorl %%r13d, %%r13d\n\t" \
      "xorl %%r14d, %%r14d\n\txorl %%r15d, %%r15d"                          \
      :                                                                     \
      :                                                                     \
      : "rbx", "r12", "r13", "r14", "r15")
#elif defined(__aarch64__)
#define A_CLEAR_SAVED_REGISTERS()                                        \
  __asm__ volatile(                                                      \
      "mov x19, xzr\n\tmov x20, xzr\n\tmov x21, xzr\n\tmov x22, xzr\n\t" \
      "mov x23, xzr\n\tmov x24, xzr\n\tmov x25, xzr\n\tmov x26, xzr\n\t" \
      "mov x27, xzr\n\tmov x28, xzr"                                     \
      :                                                                  \
      :                                                                  \
      : "x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28")
#else
#define A_CLEAR_SAVED_REGISTERS() ((void)0)
#endif

// Agc_nalloc_as, for `count` >= 0.
A_INLINE void* Agc_new_block(A_SIZE size, A68_LINT count, A68_BOOL scanned, A68_BOOL zeroed) {
  if ((A_SIZE)count <= (Agc_largest_cached - 1) / size) {
    A_SIZE cell_size = Agc_block_cell_size(size * (A_SIZE)count);
    void* cell;
    if (Agc_take_cell(Agc_cache_for(cell_size, scanned), cell_size, &cell)) {
      // What is left over in a scanned cell would keep dead objects alive.
      A_SIZE offset = zeroed ? 0 : scanned ? cell_size - Agc_block_grain : cell_size;
      for (; offset < cell_size; offset += Agc_block_grain) {
        __builtin_memset((char*)cell + offset, 0, Agc_block_grain);
      }
      return cell;
    }
  } else if (!scanned && !zeroed &&
             (A_SIZE)count <= (Agc_largest_uncleared - Agc_block_grain) / size) {
    A_SIZE size_class = Agc_size_class(Agc_block_cell_size(size * (A_SIZE)count));
    void* cell;
    if (Agc_take_cell(&Agc_large_caches[size_class], Agc_class_cell_size(size_class), &cell)) {
      return cell;
    }
  }
  return Agc_nalloc_as((A68_INT)size, count, scanned, zeroed);
}
