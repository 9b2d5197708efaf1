#include "Engine/Platform/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace Kvar::Platform
{
    namespace
    {
        // The transparent huge page size of x86-64 and of most 64-bit ARM
        // systems; only whole, aligned ranges of it can be backed by one.
        constexpr size_t HUGE_PAGE_BYTES = size_t(2) << 20;

        size_t RoundUp(size_t value, size_t step)
        {
            return (value + step - 1) / step * step;
        }

        size_t PageBytes()
        {
            const long page = sysconf(_SC_PAGESIZE);
            return page > 0 ? size_t(page) : 4096;
        }

        void* MapLargeBlock(size_t bytes, bool populate)
        {
            if (bytes == 0)
            {
                return nullptr;
            }
            const size_t length = RoundUp(bytes, PageBytes());
            // A block that can hold a huge page is placed on a huge-page
            // boundary: the mapping is made larger by one huge page, and the
            // head before the boundary and the tail after the block are
            // given back.
            const size_t alignment = length >= HUGE_PAGE_BYTES ? HUGE_PAGE_BYTES : 0;
            if (length + alignment < length)
            {
                return nullptr;
            }
            void* mapping = mmap(nullptr, length + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapping == MAP_FAILED)
            {
                return nullptr;
            }
            const uintptr_t mappingStart = reinterpret_cast<uintptr_t>(mapping);
            const uintptr_t start = alignment != 0 ? RoundUp(mappingStart, alignment) : mappingStart;
            const uintptr_t end = start + length;
            const uintptr_t mappingEnd = mappingStart + length + alignment;
            if (start > mappingStart)
            {
                munmap(mapping, start - mappingStart);
            }
            if (mappingEnd > end)
            {
                munmap(reinterpret_cast<void*>(end), mappingEnd - end);
            }
            void* block = reinterpret_cast<void*>(start);
            // Both are hints: a system without them leaves a mapping whose
            // pages fault in as they are first written, which is still correct.
#ifdef MADV_HUGEPAGE
            if (alignment != 0)
            {
                madvise(block, length, MADV_HUGEPAGE);
            }
#endif
#ifdef MADV_POPULATE_WRITE
            if (populate)
            {
                madvise(block, length, MADV_POPULATE_WRITE);
            }
#endif
            return block;
        }
    }

    void* AllocateLargeBlock(size_t bytes) { return MapLargeBlock(bytes, true); }

    void* ReserveLargeBlock(size_t bytes) { return MapLargeBlock(bytes, false); }

    void PopulateLargeBlockStart(void* block, size_t bytes)
    {
        if (block == nullptr || bytes == 0)
        {
            return;
        }
#ifdef MADV_POPULATE_WRITE
        const size_t length = RoundUp(bytes, PageBytes());
        madvise(block, length < HUGE_PAGE_BYTES ? length : HUGE_PAGE_BYTES, MADV_POPULATE_WRITE);
#endif
    }

    void FreeLargeBlock(void* block, size_t bytes)
    {
        if (block == nullptr || bytes == 0)
        {
            return;
        }
        munmap(block, RoundUp(bytes, PageBytes()));
    }
}
