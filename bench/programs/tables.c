/*
 * Fills a fresh table of edit distances between two random words, 15 times.
 */
#include <stdio.h>
#include <stdlib.h>
// Edit distances, each in a table that the loop allocates anew on each turn.
static int seed = 12345;
static char letter(void) {
  seed = (seed * 1103 + 12345) % 65536;
  // Dividing by 256 uses the upper byte of the 16-bit seed; the letters are a to d.
  return (char)('a' + seed / 256 % 4);
}
static char* word(int length) {
  char* w = malloc(length);
  for (int i = 0; i < length; i++) w[i] = letter();
  return w;
}
static int min(int a, int b, int c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
int main(void) {
  int total = 0;
  for (int round = 0; round < 15; round++) {
    char* a = word(2880);
    char* b = word(2880);
    int m = 2880, n = 2880;
    // One block with rows of n + 1 ints, so a single free releases it.
    int(*d)[n + 1] = malloc(sizeof(int[m + 1][n + 1]));
    // Against an empty word, the distance is the other's length.
    for (int i = 0; i <= m; i++) d[i][0] = i;
    for (int j = 0; j <= n; j++) d[0][j] = j;
    for (int i = 1; i <= m; i++) {
      for (int j = 1; j <= n; j++) {
        int c = a[i - 1] == b[j - 1] ? 0 : 1;
        d[i][j] = min(d[i - 1][j - 1] + c, d[i - 1][j] + 1, d[i][j - 1] + 1);
      }
    }
    total += d[m][n];
    free(d), free(a), free(b);
  }
  printf("%d\n", total);
}
