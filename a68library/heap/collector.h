// The collector: conservative mark and sweep, which moves nothing. It knows no types. Every aligned
// word of the roots that points into a cell keeps that cell, and so on through the scanned cells.
#pragma once

namespace a68 {

// One collection. The caller holds the heap.
void Agc_collect();

// Its phases. Marking leaves in each segment's `unmarked` bitmap the cells that are dead.
void Agc_mark(const void* stack_top);
void Agc_sweep();
void Agc_check_heap();

}  // namespace a68
