/*
 * Searches a list of names by length and bytes, then compares all pairs with strcmp.
 */
#include <stdio.h>
#include <string.h>
enum { n = 200 };
static char name[n + 1][32];
static int length[n + 1];
int main(void) {
  for (int i = 1; i <= n; i++)
    length[i] = sprintf(name[i], "/usr/share/doc/item%c%.*s%c", 'a' + i * 7 % 26, i % 3, "xx",
                        'a' + i % 23);
  int total = 0;
  for (int round = 1; round <= 500000; round++) {
    /* wanted lies within 1 to n, so the search stops there at the latest and needs no bound. */
    int wanted = round % n + 1, at = 1;
    while (length[at] != length[wanted] || memcmp(name[at], name[wanted], length[at])) at++;
    total += at;
  }
  for (int round = 0; round < 500; round++)
    for (int i = 1; i <= n; i++)
      for (int j = 1; j <= n; j++) total += strcmp(name[i], name[j]) < 0;
  printf("%d\n", total);
}
