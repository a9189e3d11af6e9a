#pragma once

// Heap allocations made by the whole program so far; a benchmark reports the
// difference per iteration to show that a path allocates nothing.
long AllocationCount();
