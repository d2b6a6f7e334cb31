// Live data must survive a collection in whatever form the compiler keeps its pointers, and dead
// data must not.
#include "check.h"

static volatile A68_INT unknown_50 = 50;
static volatile A68_INT unknown_million = 1000000;

// Collects, and then overwrites whatever blocks of this size were freed.
NOINLINE void collect_and_reuse(A68_INT bytes) {
  Agc_collect_now();
  for (int i = 0; i < 300000 / (bytes + 16) + 4; ++i) {
    memset(Agc_nalloc(1, bytes), 0x55, bytes);
    memset(Agc_nalloc(8, bytes / 8), 0x55, bytes / 8 * 8);
  }
}

#define STRESS(bytes) (scrub_stack(), collect_and_reuse(bytes))

NOINLINE void make_counting(A68_INT lwb, A68_INT count, Row1* result) {
  Row1 row = new_row1(lwb, lwb + count - 1);
  for (A68_INT i = 0; i < count; ++i) row.data[i] = i;
  *result = row;
}

// A row that only the caller's registers or temporaries know of.
A_INLINE Row1 counting(A68_INT lwb, A68_INT count) {
  Row1 result, row;
  make_counting(lwb, count, &result);
  row = result;
  *(A68_INT* volatile*)&result.data = NULL;
  return row;
}

NOINLINE void forall_with_a_bare_pointer(void) {
  Row1 row = counting(1, unknown_50);
  A68_INT expected = 0, count = row.dim[0].upb - row.dim[0].lwb;
  for (A68_INT* element = row.data; count-- >= 0; element += row.dim[0].stride) {
    STRESS(200);
    CHECK(*element == expected++);
  }
}

// Left to itself, an optimiser keeps only data - lwb in this loop.
NOINLINE void large_lower_bound(void) {
  Row1 row = counting(unknown_million, 50);
  row.dim[0].stride = 1;
  for (A68_INT i = unknown_million, to = i + 49; i <= to; ++i) {
    STRESS(200);
    CHECK(A_R1INDEX(row, i) == i - unknown_million);
  }
}

NOINLINE void vector_counts_from_one(void) {
  Ints vector;
  Row1 row = counting(1, unknown_50);
  (void)A_AS_VECTOR(vector, row.data, row.dim[0].upb);
  for (A68_INT i = 1; i <= vector.upb; ++i) {
    STRESS(200);
    CHECK(A_VINDEX(vector, i) == i - 1);
  }
}

NOINLINE void make_last_column(A68_INT n, Row1* result) {
  Row2 matrix = numbered(n, n);
  Row1 slice;
  *result = A_R2TRIM(slice, (matrix), WHOLE(slice, 0, matrix, 0), n);
}

NOINLINE void column_slice(void) {
  Row1 column;
  make_last_column(50, &column);
  STRESS(10000);
  for (A68_INT i = 1; i <= 50; ++i) CHECK(A_R1INDEX(column, i) == 50 * i);
}

NOINLINE char* end_of_block(A68_INT size, A68_INT count) {
  return (char*)memset(Agc_nalloc(size, count), 7, size * count) + size * count;
}

NOINLINE void odd_sizes_held_by_their_end(void) {
  static const struct {
    A68_INT size, count;
  } blocks[] = {{1, 16}, {2, 5}, {3, 7}, {7, 1}, {16, 4}, {24, 12}, {1, 4096}, {1100000, 2}};
  for (size_t i = 0; i < sizeof blocks / sizeof *blocks; ++i) {
    A68_INT bytes = blocks[i].size * blocks[i].count;
    char* volatile end = end_of_block(blocks[i].size, blocks[i].count);
    STRESS(bytes);
    for (A68_INT k = 1; k <= bytes; ++k) CHECK(end[-k] == 7);
  }
}

typedef struct Cell {
  struct Cell* next;
  A68_LINT value;
} Cell;

static Cell* list;

NOINLINE void long_list_from_static_data(void) {
  A68_INT policy = Agc_param("GET POLICY", 0);
  Agc_param("SET POLICY", 0);
  for (A68_LINT i = 0; i < 500000; ++i) {
    Cell* cell = A_HEAP(Cell);
    CHECK(!cell->next && !cell->value);
    *cell = (Cell){list, i};
    list = cell;
  }
  STRESS(16);
  for (A68_LINT i = 500000; i-- > 0; list = list->next) CHECK(list->value == i);
  Agc_param("SET POLICY", policy);
}

// The threshold that a collection sets is twice what survived it.
NOINLINE A68_INT live_bytes(void) {
  Agc_param("SET POLICY", 0);
  scrub_stack();
  Agc_collect_now();
  return Agc_param("GET COLLECTION THRESHOLD", 0) / 2;
}

NOINLINE void hide_pointers(A68_REAL* numbers, int count) {
  for (int i = 0; i < count; ++i) {
    void* block = Agc_nalloc(1, 100000);
    memcpy(&numbers[i], &block, sizeof block);
  }
}

NOINLINE void numbers_keep_nothing(void) {
  A68_INT before = live_bytes();
  A_VECTOR(A68_REAL, A68t40) numbers = {.upb = 100};
  A_VHEAP(A68_REAL, numbers);
  hide_pointers(numbers.data, 100);
  CHECK(live_bytes() - before < 500000);
  CHECK(numbers.data[0] != 0);
}

// Only the block's own call ever holds its address.
NOINLINE void use_large_block(A68_INT bytes) {
  memset(Agc_nalloc_as(1, bytes, A68_FALSE, A68_FALSE), 1, 64);
}

NOINLINE void use_large_row_of_names(A68_INT bytes) { memset(Agc_nalloc(8, bytes / 8), 1, 64); }

// A block is found dead by the collection that the next one's allocation starts, although the
// heap's own frames of that allocation lay where that collection scans.
NOINLINE void dead_blocks_go_at_once(void) {
  enum { bytes = 16 << 20 };
  void (*const uses[])(A68_INT) = {use_large_block, use_large_row_of_names};
  for (size_t k = 0; k < sizeof uses / sizeof *uses; ++k) {
    live_bytes();
    for (int i = 0; i < 4; ++i) uses[k](bytes);
    CHECK(Agc_param("GET COLLECTION THRESHOLD", 0) / 2 < bytes);
  }
}

#if defined(__x86_64__)
// What the routines below call by name. They are external, so that no compiler renames them.
char* marked_block(void);
void wipe_stack(void);
void collect_and_overwrite(void);

enum { block_words = 32, block_bytes = block_words * sizeof(void*), mark = 7 };

char* marked_block(void) {
  return memset(Agc_nalloc(sizeof(void*), block_words), mark, block_bytes);
}
void wipe_stack(void) { scrub_stack(); }
void collect_and_overwrite(void) { collect_and_reuse(block_bytes); }

// Makes a block whose only pointer lies in one callee-saved register while the heap is collected
// and its freed blocks overwritten, and then answers that pointer.
#define HELD_IN(reg)                                                \
  char* held_in_##reg(void);                                        \
  __asm__(".text\n.type held_in_" #reg ", @function\nheld_in_" #reg \
          ":\n"                                                     \
          "push %" #reg "\n call marked_block\n mov %rax, %" #reg   \
          "\n"                                                      \
          "call wipe_stack\n call collect_and_overwrite\n"          \
          "mov %" #reg ", %rax\n pop %" #reg "\n ret\n");

HELD_IN(rbx)
HELD_IN(rbp)
HELD_IN(r12)
HELD_IN(r13)
HELD_IN(r14)
HELD_IN(r15)

NOINLINE void registers_are_roots(void) {
  static const struct {
    const char* name;
    char* (*holder)(void);
  } registers[] = {{"rbx", held_in_rbx}, {"rbp", held_in_rbp}, {"r12", held_in_r12},
                   {"r13", held_in_r13}, {"r14", held_in_r14}, {"r15", held_in_r15}};
  for (size_t i = 0; i < sizeof registers / sizeof *registers; ++i) {
    const char* block = registers[i].holder();
    for (int k = 0; k < block_bytes; ++k) {
      if (block[k] != mark) {
        printf("a block held in %s alone was freed\n", registers[i].name);
        exit(1);
      }
    }
  }
}
#else
static void registers_are_roots(void) {}
#endif

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  A_prelude(argc, argv);
  {
    volatile Row1 in_main = counting(1, 50);
    STRESS(200);
    CHECK(in_main.data[49] == 49);
  }
  forall_with_a_bare_pointer();
  large_lower_bound();
  vector_counts_from_one();
  column_slice();
  odd_sizes_held_by_their_end();
  long_list_from_static_data();
  numbers_keep_nothing();
  dead_blocks_go_at_once();
  registers_are_roots();
  return 0;
}
