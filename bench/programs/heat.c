/*
 * Repeatedly replaces each inner cell of a cube by 0.16 times the sum of its six neighbours.
 */
#include <stdio.h>
enum { n = 40 };
typedef double cube[n + 2][n + 2][n + 2];
static void spread(cube old, cube new) {
  for (int i = 1; i <= n; i++)
    for (int j = 1; j <= n; j++)
      for (int k = 1; k <= n; k++)
        new[i][j][k] = 0.16 * (old[i - 1][j][k] + old[i + 1][j][k] + old[i][j - 1][k] +
                               old[i][j + 1][k] + old[i][j][k - 1] + old[i][j][k + 1]);
}
int main(void) {
  static cube a, b;
  /* Both cubes need the edge values, since spread writes only cells 1 to n. */
  for (int i = 0; i <= n + 1; i++)
    for (int j = 0; j <= n + 1; j++)
      for (int k = 0; k <= n + 1; k++) a[i][j][k] = b[i][j][k] = i + j * k;
  /* The second call leaves the result in a. */
  for (int round = 0; round < 1000; round++) spread(a, b), spread(b, a);
  printf("%d\n", (int)(100 * a[5][5][5]));
}
