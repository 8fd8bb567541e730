#pragma once
// Counts the heap allocations of the whole benchmark process (C and C++ alike, since operator new
// and the C libraries all end in malloc) while counting is on.

#include <cstddef>

namespace bench {

struct AllocationCount {
    std::size_t calls = 0;
    std::size_t bytes = 0;
};

// False in sanitizer builds, whose own allocator must stay in charge: nothing is counted there.
bool allocationsCounted();
void startCountingAllocations();
AllocationCount stopCountingAllocations();

}  // namespace bench
