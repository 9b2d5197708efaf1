#pragma once
// Where a checked accessor goes after a failed check when the container has
// no slot to offer (an index outside the storage, an iterator with no node).
// The caller gets a real, default-valued T that belongs to no container, so a
// read gives a plain default and a write lands nowhere that matters, and the
// code can go on after the report without touching foreign memory.

#include <type_traits>

namespace Kvar::Detail
{
    // One per element type, made on the first failed access only; reset on
    // every hand-out so what an earlier faulty write left there never leaks
    // into a later read.
    template <class T>
    T& ScratchElement()
    {
        static T s_Scratch{};
        if constexpr (std::is_copy_assignable_v<T>)
        {
            const T fresh{};
            s_Scratch = fresh;
        }
        return s_Scratch;
    }
}
