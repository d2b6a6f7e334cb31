// Run-time faults. Each writes its text on the standard error stream and aborts the program.
#pragma once

#include "values.h"

A_BEGIN_C

#define A_FAULT __attribute__((noreturn, cold))

A_FAULT void A_ERROR(const char* text);

// "Subscript out of bounds". It takes no argument so that each of its many calls is short.
A_FAULT void A_subscript_fault(void);

A_END_C
