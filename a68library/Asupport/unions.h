// United values: `mode` numbers the member that `data` holds, from 1. Each macro yields its result.
#pragma once

// Sets which member `data` holds.
#define A_HOLDS(result, number) ((result).mode = (number), (result))

// A member that has no value leaves nothing unset in `data` either, so that a copy reads nothing
// that was never written.
#define A_EMPTY(result, number) ((result) = (__typeof__(result)){.mode = (number)})

// A union whose data is aligned as a long double may hold one, and is filled a word at a time, from
// the member and the zeros after it. Were the member stored whole, clang could take the union for
// the long double as it moves it, and the bytes of another member are seldom a valid one: it
// changes them. Filled so, no byte of the data is left unset either.
#define A_UNITE(result, member, number, value)                                  \
  __builtin_choose_expr(__alignof__((result).data) == __alignof__(long double), \
                        A_UNITE_BY_WORDS(result, member, number, value),        \
                        A_UNITE_WHOLE(result, member, number, value))

// A member smaller than the data goes over zeros, as A_EMPTY leaves them.
#define A_UNITE_WHOLE(result, member, number, value)            \
  ({                                                            \
    __typeof__((result).data.member) A_member = (value);        \
    if (sizeof A_member < sizeof(result).data)                  \
      __builtin_memset(&(result).data, 0, sizeof(result).data); \
    (result).data.member = A_member;                            \
    A_HOLDS(result, number);                                    \
  })

#define A_UNITE_BY_WORDS(result, member, number, value)                                            \
  ({                                                                                               \
    union {                                                                                        \
      unsigned long long words[(sizeof(result).data + sizeof(long long) - 1) / sizeof(long long)]; \
      __typeof__((result).data.member) held;                                                       \
    } A_filled = {{0}};                                                                            \
    A_filled.held = (value);                                                                       \
    unsigned long long* A_data = (unsigned long long*)&(result).data;                              \
    for (unsigned A_word = 0; A_word < sizeof A_filled.words / sizeof(long long); ++A_word)        \
      A_data[A_word] = A_filled.words[A_word];                                                     \
    A_HOLDS(result, number);                                                                       \
  })

// From one union to another that has the member held. The two parts are copied separately, because
// where `data` starts depends on the members. The smaller of the two holds the whole member; where
// that is the one united, the rest of the result's data is zeros.
#define A_REUNITE(result, united, number)                                                         \
  ({                                                                                              \
    __auto_type A_united = (united);                                                              \
    if (sizeof(result).data > sizeof A_united.data)                                               \
      __builtin_memset(&(result).data, 0, sizeof(result).data);                                   \
    __builtin_memcpy(                                                                             \
        &(result).data, &A_united.data,                                                           \
        sizeof(result).data < sizeof A_united.data ? sizeof(result).data : sizeof A_united.data); \
    A_HOLDS(result, number);                                                                      \
  })

#define A_UNCPY(result, united) A_REUNITE(result, united, A_united.mode)
#define A_UUNITE(result, offset, united) A_REUNITE(result, united, A_united.mode + (offset))
#define A_UTABUNITE(result, table, united) \
  A_REUNITE(result, united, (unsigned char)(table)[A_united.mode])
