#include "Engine/DataStructures/Pool.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/LargeBlock.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace Kvar
{
    namespace
    {
        // A block from the heap starts a cache line, as a large block starts
        // a page: with an element size a multiple of a line (the entity
        // pools'), every slot starts one too.
        constexpr size_t BLOCK_ALIGNMENT = 64;

        // Slots are element-size apart, which need not be a multiple of a
        // pointer's alignment, so the link is copied in and out bytewise.
        template <class NodeT>
        NodeT* ReadLink(const void* slot)
        {
            NodeT* next = nullptr;
            std::memcpy(&next, slot, sizeof(next));
            return next;
        }

        template <class NodeT>
        void WriteLink(void* slot, NodeT* next)
        {
            std::memcpy(slot, &next, sizeof(next));
        }
    }

    Pool::Pool(uint32_t elementSize)
        : m_ElementSize(elementSize)
    {
    }

    Pool::Pool(uint32_t elementSize, uint32_t maxCount)
        : m_ElementSize(elementSize)
    {
        Initialize(maxCount);
        m_ReleaseInDestructor = true;
    }

    Pool::~Pool()
    {
        Verify(m_FixedElementCount == 0U);
        Verify(m_DynamicElementCount == 0U);
        if (m_ReleaseInDestructor)
        {
            Shutdown();
        }
        const bool released = Verify(m_pElements == NULL);
        Verify(m_FixedElementMaxCount == 0U);
        Verify(m_pFree == NULL);
        // An owner that forgot its Shutdown is told so above; the block is
        // released all the same, since no one can return slots to a
        // destroyed pool.
        if (!released)
        {
            ReleaseBlock();
        }
        ReleaseHeapFreeList(true);
        m_ElementSize = 0;
        m_pElements = nullptr;
        m_UsedSlotCount = 0;
        m_pFree = nullptr;
    }

    void Pool::Initialize(uint32_t maxCount)
    {
        Verify(m_FixedElementCount == 0U);
        Verify(m_FixedElementMaxCount == 0U);
        Verify(m_DynamicElementCount == 0U);
        const bool hasNoBlock = Verify(m_pElements == NULL);
        Verify(m_pFree == NULL);
        // Slots of a block still in use would be lost, and with them every
        // later Free of them; the pool keeps serving from the block it has.
        if (!hasNoBlock || m_FixedElementCount != 0U)
        {
            return;
        }
        m_FixedElementMaxCount = maxCount;
        // Slots too small for the link cannot carry the free list: the pool
        // then has no block and serves everything from the heap.
        if (!Verify(m_ElementSize >= sizeof(Node*)))
        {
            m_FixedElementMaxCount = 0;
        }
        // The block itself waits for the first allocation.
    }

    void Pool::Shutdown()
    {
        ReleaseBlock();
        m_FixedElementMaxCount = 0;
        m_FixedElementCount = 0;
        m_UsedSlotCount = 0;
        m_pFree = nullptr;
        // Heap elements still out may yet come back: their chunks stay.
        ReleaseHeapFreeList(m_DynamicElementCount == 0U);
    }

    void Pool::ReleaseBlock()
    {
        if (m_LargeBlockBytes != 0)
        {
            Platform::FreeLargeBlock(m_pElements, m_LargeBlockBytes);
        }
        else
        {
            ::operator delete[](m_pElements, std::align_val_t{BLOCK_ALIGNMENT});
        }
        m_pElements = nullptr;
        m_LargeBlockBytes = 0;
    }

    void Pool::ReleaseHeapFreeList(bool releaseChunks)
    {
        if (!releaseChunks)
        {
            return;
        }
        // Only elements too large for a slot were made one by one.
        while (m_pHeapFree != nullptr)
        {
            Node* next = ReadLink<Node>(m_pHeapFree);
            if (!IsInChunk(m_pHeapFree))
            {
                delete[] reinterpret_cast<unsigned char*>(m_pHeapFree);
            }
            m_pHeapFree = next;
        }
        while (m_pChunks != nullptr)
        {
            Chunk* next = m_pChunks->m_pNext;
            if (m_pChunks->m_IsLargeBlock)
            {
                Platform::FreeLargeBlock(m_pChunks, m_pChunks->m_Bytes);
            }
            else
            {
                delete[] reinterpret_cast<unsigned char*>(m_pChunks);
            }
            m_pChunks = next;
        }
        m_ChunkUsed = 0;
        m_ChunkCapacity = 0;
    }

    bool Pool::IsInChunk(const void* p) const
    {
        const std::less_equal<const void*> notAfter;
        const std::less<const void*> before;
        for (const Chunk* chunk = m_pChunks; chunk != nullptr; chunk = chunk->m_pNext)
        {
            const unsigned char* start = reinterpret_cast<const unsigned char*>(chunk);
            if (notAfter(start, p) && before(p, start + chunk->m_Bytes))
            {
                return true;
            }
        }
        return false;
    }

    void* Pool::AllocateFromChunk()
    {
        const size_t stride = std::max(size_t(m_ElementSize), sizeof(Node));
        if (m_ChunkUsed == m_ChunkCapacity)
        {
            // Each chunk holds twice the elements of the one before.
            constexpr size_t FIRST_CHUNK_ELEMENTS = 64;
            const size_t elements = std::max(FIRST_CHUNK_ELEMENTS, m_pChunks != nullptr ? m_ChunkCapacity * 2 : 0);
            const size_t bytes = sizeof(Chunk) + elements * stride;
            // A large chunk is taken from the system's pages, all put in
            // place at once: a mass launch or arrival that needs it would
            // otherwise fault its fresh heap pages in one at a time, each
            // fault on these virtual machines costing tens of microseconds.
            void* large = bytes >= Platform::LARGE_BLOCK_BYTES ? Platform::AllocateLargeBlock(bytes) : nullptr;
            Chunk* chunk = large != nullptr ? static_cast<Chunk*>(large)
                                            : reinterpret_cast<Chunk*>(new unsigned char[bytes]);
            chunk->m_pNext = m_pChunks;
            chunk->m_Bytes = bytes;
            chunk->m_IsLargeBlock = large != nullptr;
            m_pChunks = chunk;
            m_ChunkUsed = 0;
            m_ChunkCapacity = elements;
        }
        unsigned char* element = reinterpret_cast<unsigned char*>(m_pChunks + 1) + m_ChunkUsed * stride;
        ++m_ChunkUsed;
        return element;
    }

    void* Pool::AllocateBytes(size_t size)
    {
        if (m_FixedElementCount >= m_FixedElementMaxCount)
        {
            Verify(m_CanExceedMaxNumElements);
            return AllocateFromHeap(size);
        }
        if (m_pFree != nullptr)
        {
            Node* slot = m_pFree;
            m_pFree = ReadLink<Node>(slot);
            ++m_FixedElementCount;
            return slot;
        }
        // No slot waits on the free list, so the next one is one never handed
        // out; the first of them brings the block.
        MakeBlock();
        if (!Verify(m_UsedSlotCount < m_FixedElementMaxCount))
        {
            return AllocateFromHeap(size);
        }
        void* slot = m_pElements + static_cast<size_t>(m_UsedSlotCount) * m_ElementSize;
        ++m_UsedSlotCount;
        ++m_FixedElementCount;
        return slot;
    }

    void Pool::MakeBlock()
    {
        if (m_pElements != nullptr)
        {
            return;
        }
        // A large block takes huge pages where the system has them: the
        // elements of a full pool are read in scattered order (the entities a
        // tick visits, the nodes of long lists), and with small pages nearly
        // every such read also missed its address translation.
        const size_t bytes = static_cast<size_t>(m_FixedElementMaxCount) * m_ElementSize;
        if (bytes >= Platform::LARGE_BLOCK_BYTES)
        {
            m_pElements = static_cast<unsigned char*>(Platform::ReserveLargeBlock(bytes));
            m_LargeBlockBytes = m_pElements != nullptr ? bytes : 0;
        }
        if (m_pElements == nullptr)
        {
            m_pElements = static_cast<unsigned char*>(::operator new[](bytes, std::align_val_t{BLOCK_ALIGNMENT}));
        }
    }

    void Pool::PrepareBlock()
    {
        // A pool with no slots (none asked for, or too small for the link)
        // serves from the heap and has no block to prepare.
        if (m_pElements != nullptr || m_FixedElementMaxCount == 0U)
        {
            return;
        }
        MakeBlock();
        if (m_LargeBlockBytes != 0)
        {
            Platform::PopulateLargeBlockStart(m_pElements, m_LargeBlockBytes);
        }
    }

    void* Pool::AllocateFromHeap(size_t size)
    {
        if (m_ShowFallbackWarning)
        {
            m_ShowFallbackWarning = false;
            KVAR_DEBUG_PRINT(u"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n");
        }
        ++m_DynamicElementCount;
        // A returned element serves any later one: a type too large for the
        // slots never takes one, and every heap element is made at least a
        // slot and a link in size.
        if (m_pHeapFree != nullptr && size <= m_ElementSize)
        {
            Node* element = m_pHeapFree;
            m_pHeapFree = ReadLink<Node>(element);
            return element;
        }
        if (size <= m_ElementSize)
        {
            return AllocateFromChunk();
        }
        return new unsigned char[std::max(size, sizeof(Node))];
    }

    bool Pool::IsInBlock(const void* p) const
    {
        if (m_pElements == nullptr)
        {
            return false;
        }
        const std::less_equal<const void*> notAfter;
        const std::less<const void*> before;
        const void* blockEnd = m_pElements + static_cast<size_t>(m_FixedElementMaxCount) * m_ElementSize;
        return notAfter(m_pElements, p) && before(p, blockEnd);
    }

    void Pool::Free(void* p)
    {
        if (p == nullptr)
        {
            return;
        }
        if (IsInBlock(p))
        {
            WriteLink(p, m_pFree);
            m_pFree = static_cast<Node*>(p);
            --m_FixedElementCount;
            // Nothing is out: the block is as good as untouched.
            if (m_FixedElementCount == 0U)
            {
                m_pFree = nullptr;
                m_UsedSlotCount = 0;
            }
            return;
        }
        WriteLink(p, m_pHeapFree);
        m_pHeapFree = static_cast<Node*>(p);
        --m_DynamicElementCount;
    }
}
