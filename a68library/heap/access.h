// The heap serves one activity at a time, and a signal is the only way for a second to begin.
// A signal that finds the heap busy is noted, and raised again by whoever leaves the heap.
#pragma once

#include <atomic>
#include <cstdint>

#include "a68library/Asupport/heap.h"

namespace a68 {

// Holds the heap for as long as it lives.
class HeapAccess {
 public:
  HeapAccess() {
    if (busy()) Agc_reentered();
    set_busy(true);
  }

  ~HeapAccess() {
    set_busy(false);
    if (A_RARELY(waiting_.load(std::memory_order_relaxed))) raise_waiting_signals();
  }

  HeapAccess(const HeapAccess&) = delete;
  HeapAccess& operator=(const HeapAccess&) = delete;

  static bool busy() { return busy_; }
  static void defer(int signal);

 private:
  static void set_busy(bool busy) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    busy_ = busy;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }

  static void raise_waiting_signals();

  static inline constinit volatile bool busy_ = false;
  static inline constinit std::atomic<uint64_t> waiting_ = 0;  // A bit for each signal.
};

// Nothing is collected then: the interrupted code may hold its pointers in forms that no scan would
// recognise, and it may be about to use a cell of a cache.
bool in_signal_procedure();

}  // namespace a68
