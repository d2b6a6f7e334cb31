// How often each size has been asked for. Only a trace shows it, so it is kept only when debugging.
// Cells that inline code takes from a cache are not seen.
#pragma once

#include <cstddef>
#include <span>

namespace a68 {

struct SizeStatistics {
  long objects;  // Calls of Agc_1alloc.
  long refills;
  long blocks;
  long elements;  // In those blocks.
};

SizeStatistics& statistics_for(size_t size);

// All of them, which hold counts alone.
std::span<const SizeStatistics> statistics_table();

void Agc_statistics();

}  // namespace a68
