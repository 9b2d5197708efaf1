/*
 * Replaces the global allocation operators with malloc and free, adding one to an atomic counter
 * on each request, failed ones included; the array forms go through the plain ones, so a request
 * counts once.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<long long> g_Allocations{0};
}

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, while new has to return a real pointer, so zero
    // becomes one.
    if (void* p = std::malloc(size != 0 ? size : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Kvar
{
    namespace Bench
    {
        long long GetAllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }
    }
}
