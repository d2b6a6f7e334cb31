// A fast timer interrupts a program that does little but allocate, with a procedure that allocates
// the same sizes and sometimes leaves by a jump. The argument is the number of signals.
#include <signal.h>
#include <sys/time.h>

#include "check.h"

typedef struct Cell {
  struct Cell* next;
  A68_LINT value;
} Cell;

enum { list_length = 300, jump_every = 16 };

static Cell* volatile signal_list;
static volatile A68_LINT signals, signal_base;
static A68_jmp_buf restart;

static Cell* make_list(A68_LINT base, int length) {
  Cell* list = NULL;
  for (int i = 0; i < length; ++i) {
    Cell* cell = A_HEAP(Cell);
    *cell = (Cell){list, base + i};
    list = cell;
  }
  return list;
}

static void check_list(const Cell* list, A68_LINT base, int length) {
  for (; length-- > 0; list = list->next) CHECK(list && list->value == base + length);
  CHECK(!list);
}

// Every collection moves the threshold, so one that ran in the procedure would show.
static void procedure(int signal) {
  CHECK(signal == SIGALRM);
  if (signal_list) check_list(signal_list, signal_base, 3);
  Agc_param("SET COLLECTION THRESHOLD", 1);
  signal_base = -1000 * ++signals;
  signal_list = make_list(signal_base, 3);
  (void)A_C_TIMES('x', 5000);
  CHECK(Agc_param("GET COLLECTION THRESHOLD", 0) == 1);
  if (signals % jump_every == 0) siglongjmp(restart.label, 1);
}

static void handler(int signal) { Agc_run_signal(signal, procedure); }

static void set_timer(int microseconds) {
  setitimer(ITIMER_REAL, &(struct itimerval){{0, microseconds}, {0, microseconds}}, NULL);
}

static void work(A68_LINT until) {
  for (A68_LINT base = 0; signals < until; base += list_length) {
    check_list(make_list(base, list_length), base, list_length);
    CHECK(IS_TEXT(A_VC_PLUS(TEXT("sig"), TEXT("nal")), "signal"));
  }
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  sigaction(SIGALRM, &(struct sigaction){.sa_handler = handler}, NULL);
  if (!sigsetjmp(restart.label, 1)) set_timer(200);
  work(atol(argv[1]));
  set_timer(0);

  // The jumps have not left collection held off.
  Agc_param("SET POLICY", 0);
  if (!sigsetjmp(restart.label, 1)) {
    signals = jump_every - 1;
    raise(SIGALRM);
  }
  for (int i = 0; i < 1000; ++i) Agc_nalloc(1, 10000);
  CHECK(Agc_param("GET COLLECTION THRESHOLD", 0) != 1);
  return 0;
}
