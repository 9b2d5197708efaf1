#pragma once
// Cache hints over the bytes of one object: a walk over many scattered
// objects starts the loads of the ones a few steps ahead while it works on
// the current one. A hint never faults and changes no result.

#include <cstddef>

namespace Kvar
{
    inline constexpr std::ptrdiff_t PREFETCH_LINE_BYTES = 64;

    // Every cache line of the bytes from first up to last, last included.
    inline void PrefetchRange(const void* first, const void* last)
    {
        const char* from = static_cast<const char*>(first);
        const char* to = static_cast<const char*>(last);
        for (; from < to; from += PREFETCH_LINE_BYTES)
        {
            __builtin_prefetch(from);
        }
        __builtin_prefetch(to);
    }

    // Every cache line of the object.
    template <class T>
    void PrefetchObject(const T& object)
    {
        PrefetchRange(&object, reinterpret_cast<const char*>(&object) + sizeof(T) - 1);
    }

    // The first lines from the address (a part's table pointer and the
    // fields declared first); nothing for NULL.
    inline void PrefetchFirstLines(const void* object, int lines)
    {
        if (object != nullptr)
        {
            for (int line = 0; line < lines; ++line)
            {
                __builtin_prefetch(static_cast<const char*>(object) + PREFETCH_LINE_BYTES * line);
            }
        }
    }
}
