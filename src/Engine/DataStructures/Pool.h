#pragma once
// Pool: a fixed-size element allocator for objects that come and go in large
// numbers (list nodes, entities, effects, particles). One block of
// capacity x element-size bytes serves them; returned slots are threaded into
// a list through their first word, so taking and returning a slot is a pop or
// a push with no system call. A fresh pool hands out slots in ascending
// address order, a freed slot being the next one handed out.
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
// its address alone.
//
// The pool owns its block, never the objects in it: whoever called New calls
// Delete. A pool built with a capacity releases its block itself; one built
// without is set up by its owner's Initialize and released by its Shutdown.
// The destructor reports elements still out. Single-threaded: no locks.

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

        void* AllocateBytes(size_t size);
        void* AllocateFromHeap(size_t size);
        bool IsInBlock(const void* p) const;

        bool m_ReleaseInDestructor = false;
        bool m_CanExceedMaxNumElements = true;
        uint32_t m_ElementSize = 0;
        uint32_t m_FixedElementCount = 0;
        uint32_t m_FixedElementMaxCount = 0;
        uint32_t m_DynamicElementCount = 0;
        unsigned char* m_pElements = nullptr;
        // Slots below this index have been handed out at least once; above
        // it the block is untouched.
        uint32_t m_UsedSlotCount = 0;
        Node* m_pFree = nullptr;
        bool m_ShowFallbackWarning = true;
    };
}
