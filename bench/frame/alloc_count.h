#pragma once
// Counts every allocation of the process through a replaced global operator new (this
// benchmark binary only), and can record where the allocations of a stretch of code happen.
#include <cstdint>
#include <iosfwd>

namespace kiv::bench {

struct AllocCount {
    uint64_t calls = 0;
    uint64_t bytes = 0;
};

// Allocations since the process started.
AllocCount Allocations();

// Records the call stacks of allocations made on this thread between Start and Stop, then
// prints each distinct stack (function names through addr2line when it is installed).
void StartAllocTrace();
void StopAllocTrace(std::ostream& out, int maxStacks = 40);

}  // namespace kiv::bench
