#pragma once
// Memory for large arrays (a mesh's vertices and triangles, a sort's scratch
// entries) straight from the system's pages, ready to be written.
//
// Fresh heap memory faults in one 4 KiB page at a time on its first write,
// and on a virtual machine each fault costs far more than the write itself.
// A large block instead starts on a huge-page boundary, asks for huge pages
// and has all its pages put in place by one system call before it is
// handed out; its contents are zero. Where the system offers neither, the
// block is still a plain private mapping. Meant for blocks of
// LARGE_BLOCK_BYTES and more: below that, the heap is cheaper.

#include <cstddef>

namespace Kvar::Platform
{
    inline constexpr size_t LARGE_BLOCK_BYTES = size_t(1) << 20;

    // nullptr when the system refuses the mapping (the caller then takes the
    // heap). A block of 0 bytes is refused too.
    void* AllocateLargeBlock(size_t bytes);

    // The same block, but its pages are put in place as they are first
    // written, for a pool's block that may stay mostly unused (zero too, and
    // refused alike). Its huge pages still spare the lookups of the pool's
    // scattered elements most of their address translations.
    void* ReserveLargeBlock(size_t bytes);

    // The pages of a reserved block's first huge page (of all of it, when
    // smaller) put in place now, as AllocateLargeBlock puts a whole block's:
    // the first write of the block's first elements, inside a timed step,
    // would otherwise wait for the system to clear a whole huge page. bytes
    // is the size the block was reserved with; contents stay zero.
    void PopulateLargeBlockStart(void* block, size_t bytes);

    // bytes is the size the block was allocated with.
    void FreeLargeBlock(void* block, size_t bytes);
}
