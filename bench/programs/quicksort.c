/*
 * Sorts a million records by key in three rounds, each with a wider range of keys, and checks the
 * order.
 */
#include <stdio.h>
#include <stdlib.h>
struct record {
  int key, number;
};
static void quicksort(struct record *r, int lo, int hi) {
  if (lo >= hi) return;
  /* The key is copied, since swaps may move the pivot's record. */
  int pivot = r[(lo + hi) / 2].key;
  int i = lo, j = hi;
  while (i <= j) {
    while (r[i].key < pivot) i++;
    while (r[j].key > pivot) j--;
    /* Swapping also when i equals j moves both on; otherwise the loop would not end. */
    if (i <= j) {
      struct record t = r[i];
      r[i] = r[j], r[j] = t;
      i++, j--;
    }
  }
  quicksort(r, lo, j);
  quicksort(r, i, hi);
}
int main(void) {
  int n = 1000000;
  struct record *records = malloc(n * sizeof *records);
  int seed = 4711, total = 0;
  for (int round = 1; round <= 3; round++) {
    for (int i = 0; i < n; i++) {
      /* The product stays below 1.08 billion, so it fits a 32-bit int. */
      seed = (seed * 1021 + 1) % 1048576;
      records[i] = (struct record){seed % (round * 300000), i + 1};
    }
    quicksort(records, 0, n - 1);
    int out_of_order = 0;
    for (int i = 1; i < n; i++) out_of_order += records[i].key < records[i - 1].key;
    total += out_of_order + records[0].number % 1000 + records[n - 1].number % 1000 +
             records[n / 2 - 1].key;
  }
  printf("%d\n", total);
}
