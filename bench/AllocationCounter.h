#pragma once

#include <cstdint>

// Counts heap allocations made by this process (global operator new is replaced in the
// benchmark binary), so benchmarks can report allocations per frame.
namespace bench {
uint64_t AllocationCount();
}
