#include "a68library/heap/access.h"

#include <signal.h>

#include <bit>
#include <cstring>

#include "a68library/heap/state.h"

namespace a68 {
namespace {

// The signals whose procedures have started and not been seen to end.
constinit std::atomic<uint64_t> running = 0;

uint64_t bit_of(int signal) { return uint64_t{1} << (signal - 1); }
int first_signal(uint64_t signals) { return std::countr_zero(signals) + 1; }

}  // namespace

void HeapAccess::defer(int signal) { waiting_ |= bit_of(signal); }

// One at a time: a procedure may leave by a jump, and the others must still be waiting then.
void HeapAccess::raise_waiting_signals() {
  while (const uint64_t waiting = waiting_) {
    const int signal = first_signal(waiting);
    if (waiting_.fetch_and(~bit_of(signal)) & bit_of(signal)) raise(signal);
  }
}

// A procedure that leaves by a jump cannot say that it has ended, but the jump unblocks its signal.
bool in_signal_procedure() {
  if (!running) return false;
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  for (uint64_t rest = running; rest; rest &= rest - 1) {
    const int signal = first_signal(rest);
    if (!sigismember(&blocked, signal)) running &= ~bit_of(signal);
  }
  return running != 0;
}

}  // namespace a68

void Agc_reentered() { A_ERROR("Garbage collector:HEAP allocator/collector cannot be re-entered"); }

A68_BOOL Agc_reports_fault(int signal) {
  switch (signal) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS: return true;
    default: return false;  // Any other signal is no fault of the program's.
  }
}

void Agc_run_signal(int signal, void (*procedure)(int signal)) {
  using namespace a68;
  if (HeapAccess::busy() && !Agc_reports_fault(signal)) return HeapAccess::defer(signal);

  // The interrupted code may be half way through taking a cell from a cache, so the procedure gets
  // caches of its own. If it never returns, the cells in the others wait for the next sweep.
  decltype(Agc_caches) interrupted;
  running |= bit_of(signal);
  std::memcpy(interrupted, Agc_caches, sizeof interrupted);
  empty_caches();
  procedure(signal);
  std::memcpy(Agc_caches, interrupted, sizeof interrupted);
  running &= ~bit_of(signal);
}
