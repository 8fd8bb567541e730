/*
 * Puts its own malloc, calloc and realloc in front of glibc's, each passing its size to one gate
 * that adds to two shared totals only while counting is on. The totals are of requests made
 * between start and stop, so free() takes nothing off them.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>

// glibc's own entry points: the replacements below count and hand over to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> calls{0}, bytes{0};

inline void note(std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
}
}  // namespace

#ifndef TR_BENCH_NO_ALLOCATION_COUNT
extern "C" {
void* malloc(std::size_t size) {
    note(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    note(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    // A realloc adds its whole new size, not the growth: going from 100 to 150 bytes adds 150.
    note(size);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}
#endif

namespace bench {

bool allocationsCounted() {
#ifdef TR_BENCH_NO_ALLOCATION_COUNT
    return false;
#else
    return true;
#endif
}

void startCountingAllocations() {
    // Cleared before the gate opens, or calls from other threads could be counted and then wiped.
    calls = 0, bytes = 0;
    counting = true;
}

AllocationCount stopCountingAllocations() {
    counting = false;
    return {calls.load(), bytes.load()};
}

}  // namespace bench
