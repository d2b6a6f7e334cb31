/*
 * Sorts a million numbers twice by merging, calling the order through a pointer at each
 * comparison. Both rounds share one work array.
 */
#include <stdio.h>
#include <stdlib.h>
typedef int (*order)(int, int);
// Merge sort, in the order of a comparison that the caller gives.
static void sort(int *a, int *work, int lo, int hi, order before) {
  if (lo >= hi) return;
  int mid = (lo + hi) / 2;
  sort(a, work, lo, mid, before);
  sort(a, work, mid + 1, hi, before);
  // The right element goes first only if it is strictly before the left one, so equal elements
  // keep their order.
  int i = lo, j = mid + 1, k = lo;
  while (i <= mid && j <= hi) work[k++] = before(a[j], a[i]) ? a[j++] : a[i++];
  while (i <= mid) work[k++] = a[i++];
  while (j <= hi) work[k++] = a[j++];
  // The caller merges from a, so the sorted range must be back there.
  for (int m = lo; m <= hi; m++) a[m] = work[m];
}
static int ascending(int x, int y) { return x < y; }
// 5001 comes before 2001: the last three digits agree, so the larger number goes first.
static int by_last_digits(int x, int y) { return x % 1000 != y % 1000 ? x % 1000 < y % 1000 : x > y; }
int main(void) {
  int n = 1000000;
  int *a = malloc(n * sizeof *a), *work = malloc(n * sizeof *work);
  int seed = 4711, total = 0;
  for (int round = 1; round <= 2; round++) {
    for (int i = 0; i < n; i++) a[i] = seed = (seed * 1021 + 1) % 1048576;
    order before = round == 1 ? ascending : by_last_digits;
    sort(a, work, 0, n - 1, before);
    int out_of_order = 0;
    for (int i = 1; i < n; i++) out_of_order += before(a[i], a[i - 1]);
    total += out_of_order + a[0] % 1000 + a[n / 2 - 1] % 1000 + a[n - 1] % 1000;
  }
  printf("%d\n", total);
}
