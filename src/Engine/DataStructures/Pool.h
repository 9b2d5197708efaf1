#pragma once
// Pool: a fixed-size element allocator for objects that come and go in large
// numbers (list nodes, entities, effects, particles). One block of
// capacity x element-size bytes serves them; returned slots are threaded into
// a list through their first word, so taking and returning a slot is a pop or
// a push with no system call. A fresh pool hands out slots in ascending
// address order, a freed slot being the next one handed out. A pool whose
// every slot has come back is fresh again: its owners' frees (a galaxy torn
// down) leave the free list in their scattered order, and the next owners
// would otherwise take their elements all over the block, a cache line each.
//
// Pools live in global objects and function-local statics, which every run
// of the tool builds: a pool costs nothing until it is first used. The block
// is allocated by the first allocation, and slots never handed out are not
// threaded at all: they are taken in address order from a high-water mark
// once the free list is empty, so no slot is touched before it is used.
//
// A pool never fails an allocation: once the block is used up it takes
// further elements from the heap, tells the developer once per pool, and, when
// it is not allowed to exceed its capacity, reports that as an assertion on
// every such allocation. Whether an element came from the heap is decided by
// its address alone. A heap element that comes back is kept on a second free
// list and handed out again before the heap is asked: a pool that is full
// and churns (a full galaxy's entity lists) would otherwise call the heap
// for every element. Past its block the pool takes its elements from heap
// chunks that double in size (one chunk per doubling of what it ever had out
// beyond its block), so a mass launch that outgrows every earlier peak costs
// a few heap calls, not one per element; a chunk of LARGE_BLOCK_BYTES or more
// comes from the system's pages, put in place at once. Those elements go back to the heap
// when the pool shuts down with none of them out, or is destroyed, so they
// are at most about twice the most it ever had out beyond its block.
//
// The pool owns its block, never the objects in it: whoever called New calls
// Delete. A pool built with a capacity releases its block itself; one built
// without is set up by its owner's Initialize and released by its Shutdown.
// The destructor reports elements still out. Single-threaded: no locks.
//
// Engine/DataStructures holds the engine's containers and its pool allocator;
// none throws, locks or allocates per access. FixedArray, FixedGrid and
// FixedVector are inline and never allocate. DynamicVector<T, G> (growth flag
// G: 1 grows to 2n + 1, 0 means the owner reserves the capacity with
// SetMaxSize) and DynamicArray own one heap block. InlineVector<T, N> keeps
// its first N values in place and moves them all to one heap block past N, for
// short lists walked every tick (a weapon bank's targets live inside the
// attacker that way, not in pooled list nodes). A DynamicArray block of 1 MiB
// or more comes from the system's pages (Platform/LargeBlock.h: aligned for
// huge pages and populated in one call, since faulting fresh memory in page by
// page costs more than filling it on these virtual machines), and readers that
// overwrite every element size plain records with SetSizeForOverwrite, which
// constructs nothing. List is a circular doubly linked ring with a sentinel;
// its nodes come from a factory that is part of the list type:
// ListNodeFactory_Dumb uses the heap, ListNodeFactory_Pool<T, COUNT, TAG,
// CAN_EXCEED> one function-local static Pool of COUNT nodes shared by every
// list of that type (give each pooled list type its own TAG); the sentinel
// lives in the list object and takes no node. A pool
// allocates its block at its first allocation and hands out never-used slots
// in address order from a high-water mark, so an idle pool costs nothing and
// no slot is touched before it is used; a block of 1 MiB or more is reserved
// from the system's pages with huge pages asked for (Platform/LargeBlock.h),
// each put in place at its first write. A pool's capacity is the most elements
// its owner can hold at once by design (the entity lists: 500000); a full pool
// falls back to the heap, warning once (and asserting when overflow is not
// allowed), keeps the heap elements that come back for the next overflow, and
// checks at destruction that every element came back.
// UIDMap<T> maps IDs read from a saved state back to objects through an open-
// addressing index (first registration of an ID wins; pending pointers are
// filled in the order they were read); its registrations and pending pointers
// live in a GrowingBlocks<Item>, blocks doubling in size that never move, the
// large ones taken as system pages put in place at once.
//
// Every index, position and iterator is checked with Verify. After a failed
// check the operation stays inside the container: it is refused or redirected
// to a per-type scratch element, so report-and-go-on code stays memory-safe.

#include "Engine/Debug/Verify.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Kvar
{
    class Pool
    {
    public:
        explicit Pool(uint32_t elementSize);
        Pool(uint32_t elementSize, uint32_t maxCount);
        virtual ~Pool();

        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        void Initialize(uint32_t maxCount);
        void Shutdown();

        // The block now, before its first allocation, with its first page
        // (a huge page where the system has them) in place: for a pool whose
        // first elements are taken inside a timed step, which would otherwise
        // fault that page in there. The slots are handed out in the same
        // order as without it; a pool with its block already changes nothing.
        void PrepareBlock();

        void SetCanExceedMaxNumElements(bool canExceed) { m_CanExceedMaxNumElements = canExceed; }
        bool GetCanExceedMaxNumElements() const { return m_CanExceedMaxNumElements; }

        uint32_t GetElementSize() const { return m_ElementSize; }
        uint32_t GetFixedElementCount() const { return m_FixedElementCount; }
        uint32_t GetFixedElementMaxCount() const { return m_FixedElementMaxCount; }
        uint32_t GetDynamicElementCount() const { return m_DynamicElementCount; }
        // NULL until the first allocation from the block.
        const unsigned char* GetElementBlock() const { return m_pElements; }
        // The last slot returned; NULL when none is waiting to be reused.
        const void* GetFreeListHead() const { return m_pFree; }
        // The last heap element returned; NULL when none is waiting.
        const void* GetHeapFreeListHead() const { return m_pHeapFree; }

        // Raw storage for one T, from the block while it lasts, else the heap.
        template <class T>
        void* Allocate()
        {
            return AllocateBytes(sizeof(T));
        }

        // A value-initialised T in a slot. A T larger than a slot is reported
        // and built on the heap instead, never across two slots.
        template <class T, class... Args>
        T* New(Args&&... args)
        {
            static_assert(alignof(T) <= alignof(std::max_align_t), "pool slots have the heap's alignment at most");
            void* storage = Verify(sizeof(T) <= m_ElementSize) ? Allocate<T>() : AllocateFromHeap(sizeof(T));
            if (storage == NULL)
            {
                return NULL;
            }
            return ::new (storage) T(std::forward<Args>(args)...);
        }

        // p must be an element this pool handed out.
        template <class T>
        void Delete(T* p)
        {
            Verify(sizeof(T) <= m_ElementSize);
            p->~T();
            Free(p);
        }

        // Returns the storage without running a destructor.
        void Free(void* p);

    private:
        // The free-list link kept in the first word of every free slot.
        struct Node
        {
            Node* m_pNext;
        };

        // The head of a heap chunk, its elements behind it.
        struct alignas(std::max_align_t) Chunk
        {
            Chunk* m_pNext;
            size_t m_Bytes;
            // From the system's pages (Platform/LargeBlock.h), not the heap.
            bool m_IsLargeBlock;
        };

        void* AllocateBytes(size_t size);
        void* AllocateFromHeap(size_t size);
        // One element from the newest chunk, a new chunk when it is used up.
        void* AllocateFromChunk();
        bool IsInChunk(const void* p) const;
        // With releaseChunks the chunks go too, whatever is still out of them.
        void ReleaseHeapFreeList(bool releaseChunks);
        void ReleaseBlock();
        // The block of m_FixedElementMaxCount slots, when there is none yet.
        void MakeBlock();
        bool IsInBlock(const void* p) const;

        bool m_ReleaseInDestructor = false;
        bool m_CanExceedMaxNumElements = true;
        uint32_t m_ElementSize = 0;
        uint32_t m_FixedElementCount = 0;
        uint32_t m_FixedElementMaxCount = 0;
        uint32_t m_DynamicElementCount = 0;
        unsigned char* m_pElements = nullptr;
        // The size of a block from the system's pages; 0 for one from the heap.
        size_t m_LargeBlockBytes = 0;
        // Slots below this index have been handed out at least once; above
        // it the block is untouched.
        uint32_t m_UsedSlotCount = 0;
        Node* m_pFree = nullptr;
        // Heap elements returned, each at least an element and a link in size.
        Node* m_pHeapFree = nullptr;
        // The newest chunk first; its elements below m_ChunkUsed were handed out.
        Chunk* m_pChunks = nullptr;
        size_t m_ChunkUsed = 0;
        size_t m_ChunkCapacity = 0;
        bool m_ShowFallbackWarning = true;
    };
}
