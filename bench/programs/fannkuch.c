#include <stdio.h>
// Flips the front of each permutation of n until its first element is 0.
int main(void) {
  enum { n = 10 };
  int perm[n], perm1[n], count[n];
  for (int i = 0; i < n; i++) perm1[i] = i;
  int r = n, max_flips = 0, permutations = 0, checksum = 0;
  for (;;) {
    for (; r != 1; r--) count[r - 1] = r;
    for (int i = 0; i < n; i++) perm[i] = perm1[i];
    int flips = 0;
    for (int k; (k = perm[0]) != 0; flips++) {
      for (int i = 0; i <= (k - 1) / 2; i++) {
        int t = perm[i];
        perm[i] = perm[k - i];
        perm[k - i] = t;
      }
    }
    if (flips > max_flips) max_flips = flips;
    checksum += permutations % 2 == 0 ? flips : -flips;
    // The next permutation, in the order that counts rotations of the front.
    for (;;) {
      if (r == n) {
        printf("%d\n%d\n", checksum, max_flips);
        return 0;
      }
      int first = perm1[0];
      for (int i = 0; i < r; i++) perm1[i] = perm1[i + 1];
      perm1[r] = first;
      if (--count[r] > 0) break;
      r++;
    }
    permutations++;
  }
}
