/*
 * Makes 50,000,000 calls through function pointers, where each result helps to choose the next
 * function.
 */
#include <stdio.h>
static int step(int x) { return x * 3 + 1; }
static int half(int x) { return x / 2; }
static int fold(int x) { return x % 1000 * 7; }
static int flip(int x) { return 999 - x % 1000; }
static int run(int (*f)(int), int x) { return f(x); }
int main(void) {
  int (*moves[4])(int) = {step, half, fold, flip};
  int x = 1, total = 0;
  for (int i = 1; i <= 50000000; i++) {
    /* Every x stays within 0 to 99999, so the index is 0 to 3. */
    x = run(moves[(x + i) % 4], x) % 100000;
    total = (total + x) % 1000000;
  }
  printf("%d\n", total);
}
