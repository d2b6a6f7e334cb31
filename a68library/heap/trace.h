// What A68_GC_DEBUG switches on. Setting it at all brings the heap's checks of itself; each level
// adds trace lines, on the standard error stream, to those of the levels below.
#pragma once

#include <cstdint>
#include <cstdio>

#include "a68library/heap/state.h"

namespace a68 {

enum class Level {
  roots,
  results,
  parameters,
  phases,
  growth,
  segments,
  marks,
  allocations,
  carving,
  words
};

inline bool tracing(Level level) { return A_RARELY(heap.debug_level >= static_cast<int>(level)); }
inline bool debugging() { return tracing(Level::roots); }

// For "0x%lx".
inline uintptr_t address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

}  // namespace a68

// A macro, so that the format is checked and the arguments cost nothing when the level is off.
#define HEAP_TRACE(level, ...) \
  (a68::tracing(a68::Level::level) ? void(std::fprintf(stderr, __VA_ARGS__)) : void())
