// United values: `mode` numbers the member that `data` holds, from 1. Each macro yields its result.
#pragma once

// Sets which member `data` holds.
#define A_HOLDS(result, number) ((result).mode = (number), (result))

// A member that has no value leaves nothing unset in `data` either, so that a copy reads nothing
// that was never written.
#define A_EMPTY(result, number) ((result) = (__typeof__(result)){.mode = (number)})

#define A_UNITE(result, member, number, value) \
  ((result).data.member = (value), A_HOLDS(result, number))

// From one union to another that has the member held. The two parts are copied separately, because
// where `data` starts depends on the members. The smaller of the two holds the whole member.
#define A_REUNITE(result, united, number)                                                         \
  ({                                                                                              \
    __auto_type A_united = (united);                                                              \
    __builtin_memcpy(                                                                             \
        &(result).data, &A_united.data,                                                           \
        sizeof(result).data < sizeof A_united.data ? sizeof(result).data : sizeof A_united.data); \
    A_HOLDS(result, number);                                                                      \
  })

#define A_UNCPY(result, united) A_REUNITE(result, united, A_united.mode)
#define A_UUNITE(result, offset, united) A_REUNITE(result, united, A_united.mode + (offset))
#define A_UTABUNITE(result, table, united) \
  A_REUNITE(result, united, (unsigned char)(table)[A_united.mode])
