#include <stdio.h>
#include <stdlib.h>
#include <string.h>
// Each append makes a new string, as a variable of a string's mode is given new characters.
static char* append(char* s, int* length, const char* piece, int count) {
  char* grown = malloc(*length + count);
  memcpy(grown, s, *length);
  memcpy(grown + *length, piece, count);
  free(s);
  *length += count;
  return grown;
}
int main(void) {
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  int total = 0;
  for (int round = 1; round <= 3000; round++) {
    char* s = NULL;
    int length = 0;
    for (int i = 1; i <= 1000; i++) {
      int first = (i + round) % 20;
      s = append(s, &length, letters + first, i % 5 + 1);
    }
    total += length + s[round * 7 % length];
    free(s);
  }
  printf("%d\n", total);
}
