/*
 * Keeps allocation counts for each object size up to 512 bytes, with one shared row for larger
 * sizes, and prints them when growth is traced.
 */
#include "a68library/heap/statistics.h"

#include "a68library/heap/trace.h"

namespace a68 {
namespace {

constexpr size_t largest_listed = 512;
// The listed sizes start at 1, which leaves slot 0 for the rest: 513 and 5000 both count there.
constexpr size_t larger_sizes = 0;

constinit SizeStatistics table[largest_listed + 1]{};

void print_row(const char* relation, size_t size, const SizeStatistics& row) {
  std::fprintf(stderr, " bytes:%s%zu, 1allocs:%ld, refills: %ld, nallocs:%ld, elements:%ld\n",
               relation, size, row.objects, row.refills, row.blocks, row.elements);
}

}  // namespace

SizeStatistics& statistics_for(size_t size) {
  return table[size <= largest_listed ? size : larger_sizes];
}

std::span<const SizeStatistics> statistics_table() { return table; }

void Agc_statistics() {
  if (!tracing(Level::growth)) return;
  std::fputs("Agc_collect: allocations by object size...\n", stderr);
  // Slot 0 is left out here because its row comes last, and is printed even when empty.
  for (size_t size = 1; size <= largest_listed; ++size) {
    if (table[size].objects || table[size].blocks) print_row("", size, table[size]);
  }
  print_row(">", largest_listed, table[larger_sizes]);
}

}  // namespace a68
