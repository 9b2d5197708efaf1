#pragma once
// Counts the heap allocations of a benchmark program: linking this in
// replaces the global operator new with one that counts every call.

namespace Kvar
{
    namespace Bench
    {
        // Every operator new (plain, array, nothrow) since the program started.
        long long GetAllocationCount();
    }
}
