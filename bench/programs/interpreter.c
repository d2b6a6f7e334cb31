/*
 * Interprets a small stack program, so that the time goes mostly to dispatch through a switch.
 * Each round sets the registers and calls run, which goes on until halt; steps adds up over all
 * rounds.
 */
#include <stdio.h>
// A stack machine, and a program for it that sums squares of residues in a loop.
struct instruction {
  int op, arg;
};
enum { push = 1, load, store, add, sub, mul, mod, jump_if, halt };
static int steps = 0;
static void run(const struct instruction *code, int *reg) {
  int stack[64];
  // sp is the index of the top element, so -1 means an empty stack.
  int pc = 0, sp = -1;
  for (;;) {
    // pc has already moved on when a jump overwrites it.
    struct instruction this = code[pc++];
    steps++;
    switch (this.op) {
      case push: stack[++sp] = this.arg; break;
      case load: stack[++sp] = reg[this.arg]; break;
      case store: reg[this.arg] = stack[sp--]; break;
      case add: sp--; stack[sp] += stack[sp + 1]; break;
      // The right operand was pushed last, so it lies above the left one.
      case sub: sp--; stack[sp] -= stack[sp + 1]; break;
      case mul: sp--; stack[sp] *= stack[sp + 1]; break;
      case mod: sp--; stack[sp] %= stack[sp + 1]; break;
      // Targets count from 1: the argument 5 sets pc to 4, the load of r0 at the head of the loop.
      case jump_if: if (stack[sp--] != 0) pc = this.arg - 1; break;
      case halt: return;
    }
  }
}
int main(void) {
  // r0 counts down from r2; r1 sums (r0 % 1000) squared % 7.
  static const struct instruction program[] = {
      {load, 2}, {store, 0}, {push, 0}, {store, 1},
      {load, 0}, {push, 1000}, {mod, 0}, {store, 3},
      {load, 3}, {load, 3}, {mul, 0}, {push, 7}, {mod, 0},
      {load, 1}, {add, 0}, {store, 1},
      {load, 0}, {push, 1}, {sub, 0}, {store, 0},
      {load, 0}, {jump_if, 5}, {halt, 0}};
  int reg[8];
  int total = 0;
  for (int round = 1; round <= 3; round++) {
    for (int r = 0; r < 8; r++) reg[r] = 0;
    reg[2] = 1000000 * round;
    run(program, reg);
    total += reg[1];
  }
  printf("%d\n%d\n", total, steps);
}
