/*
 * Grows a string to 3000 characters in 1000 pieces, 50,000 times over.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
struct string {
  char *data;
  int size, room;
};
// A buffer that doubles when a piece does not fit.
static void append(struct string *s, const char *piece, int count) {
  if (s->size + count > s->room) {
    // The first piece has 2 characters, so the room becomes 4, and realloc of NULL acts as malloc.
    s->room = 2 * (s->size + count);
    s->data = realloc(s->data, s->room);
  }
  memcpy(s->data + s->size, piece, count);
  s->size += count;
}
int main(void) {
  const char *letters = "abcdefghijklmnopqrstuvwxyz";
  int total = 0;
  for (int round = 1; round <= 50000; round++) {
    struct string s = {NULL, 0, 0};
    for (int i = 1; i <= 1000; i++) {
      // At most 19, so even 5 letters end within the 26.
      int first = (i + round) % 20;
      append(&s, letters + first, i % 5 + 1);
    }
    total += s.size + s.data[round * 7 % s.size];
    free(s.data);
  }
  printf("%d\n", total);
}
