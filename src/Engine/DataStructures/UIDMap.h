#pragma once
// UIDMap<T>: while a saved state is read, maps the IDs it stored back to the
// objects made for them. Objects are registered under their IDs as they are
// made; every pointer read as an ID is recorded as pending (the address of the
// pointer and the ID), and ResolvePendingPointers fills them all once every
// object exists.
//
// Results:
// - An ID registered twice is reported; the first registration keeps the ID
//   (a later one is kept in the registration list but never found).
// - Pending pointers are filled in the order they were recorded; an ID with
//   no registration is reported and gives NULL. The pass never stops early.
// - A registered NULL is an ordinary registration: the reader registers NULL
//   under -1 so that "no object" resolves without a report.
//
// Cost. IDs are found through an open-addressing index of the first
// registration of each ID, so registering n objects and resolving m pointers
// costs n + m look-ups, not n x (n + m) comparisons. The index is never
// iterated, so its order cannot leak into what the map does. A large saved
// game records hundreds of thousands of pointers, and fresh memory is what a
// load pays for most, so registrations and pending pointers are kept in
// blocks that are never moved or copied as the map grows: the map touches
// little more memory than it holds.
//
// The recorded pointer slots must stay where they are until the pass: their
// owners are neither moved nor destroyed in between.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Verify.h"

#include <cstdint>

namespace Kvar
{
    template <class T>
    class UIDMap
    {
    public:
        struct UIDInfo
        {
            T* pObject = nullptr;
            int32_t uid = 0;
        };

        UIDMap() = default;
        ~UIDMap() { Free(); }
        UIDMap(const UIDMap&) = delete;
        UIDMap& operator=(const UIDMap&) = delete;

        void Add(T* pObject, int32_t uid)
        {
            const bool isNew = Verify(Find(uid) == NULL);
            if (m_UIDCount % BLOCK_SIZE == 0)
            {
                m_UIDBlocks.Add(new UIDBlock);
            }
            UIDInfo& info = InfoAt(m_UIDCount++);
            info.pObject = pObject;
            info.uid = uid;
            if (isNew)
            {
                Index(m_UIDCount - 1);
            }
        }

        // The first registration of the ID, or NULL.
        const UIDInfo* Find(int32_t uid) const
        {
            const int registration = FindRegistration(uid);
            return registration >= 0 ? &InfoAt(registration) : NULL;
        }

        void AddPendingPointer(T** ppT, int32_t uid)
        {
            if (!Verify(ppT != NULL))
            {
                return;
            }
            if (m_FixupCount % BLOCK_SIZE == 0)
            {
                m_FixupBlocks.Add(new FixupBlock);
            }
            FixupBlock& block = *m_FixupBlocks[m_FixupCount / BLOCK_SIZE];
            block.ppT[m_FixupCount % BLOCK_SIZE] = ppT;
            block.uid[m_FixupCount % BLOCK_SIZE] = uid;
            ++m_FixupCount;
        }

        // The pending pointers stay recorded; the map is meant to go right after.
        void ResolvePendingPointers()
        {
            for (int i = 0; i < m_FixupCount; ++i)
            {
                const FixupBlock& block = *m_FixupBlocks[i / BLOCK_SIZE];
                const UIDInfo* pInfo = Find(block.uid[i % BLOCK_SIZE]);
                *block.ppT[i % BLOCK_SIZE] = VerifyText(pInfo != 0, u"pInfo != 0") ? pInfo->pObject : NULL;
            }
        }

        // Releases every registration, pending pointer and the index.
        void Free()
        {
            for (UIDBlock* block : m_UIDBlocks)
            {
                delete block;
            }
            for (FixupBlock* block : m_FixupBlocks)
            {
                delete block;
            }
            m_UIDBlocks.SetMaxSize(0, false);
            m_FixupBlocks.SetMaxSize(0, false);
            m_UIDCount = 0;
            m_FixupCount = 0;
            m_Index.SetSize(0);
            m_IndexedCount = 0;
        }

        int GetRegistrationCount() const { return m_UIDCount; }
        int GetPendingPointerCount() const { return m_FixupCount; }

    private:
        static constexpr int BLOCK_SIZE = 4096;
        static constexpr int EMPTY = -1;
        static constexpr int MIN_INDEX_SIZE = 64;

        struct UIDBlock
        {
            UIDInfo info[BLOCK_SIZE];
        };

        // Left uninitialised: a slot is written before it is read.
        struct FixupBlock
        {
            T** ppT[BLOCK_SIZE];
            int32_t uid[BLOCK_SIZE];
        };

        UIDInfo& InfoAt(int registration)
        {
            return m_UIDBlocks[registration / BLOCK_SIZE]->info[registration % BLOCK_SIZE];
        }
        const UIDInfo& InfoAt(int registration) const
        {
            return m_UIDBlocks[registration / BLOCK_SIZE]->info[registration % BLOCK_SIZE];
        }

        // Fibonacci hashing over the index's power-of-two size; linear probing.
        int FirstSlot(int32_t uid) const
        {
            return static_cast<int>((static_cast<uint32_t>(uid) * 2654435769u) >> m_IndexShift);
        }

        int FindRegistration(int32_t uid) const
        {
            const int size = m_Index.Size();
            if (size == 0)
            {
                return -1;
            }
            const int* slots = m_Index.GetData();
            for (int slot = FirstSlot(uid);; slot = (slot + 1) & (size - 1))
            {
                const int registration = slots[slot];
                if (registration == EMPTY)
                {
                    return -1;
                }
                if (InfoAt(registration).uid == uid)
                {
                    return registration;
                }
            }
        }

        // Adds the registration, whose ID is not indexed yet.
        void Index(int registration)
        {
            // Kept at most three quarters full, so probes stay short and
            // always end.
            if ((m_IndexedCount + 1) * 4 > m_Index.Size() * 3)
            {
                // The rebuild indexes every registration so far, this one too.
                Rebuild(m_Index.Size() < MIN_INDEX_SIZE ? MIN_INDEX_SIZE : m_Index.Size() * 2);
                return;
            }
            Insert(registration);
        }

        void Insert(int registration)
        {
            const int mask = m_Index.Size() - 1;
            int* slots = m_Index.GetData();
            int slot = FirstSlot(InfoAt(registration).uid);
            while (slots[slot] != EMPTY)
            {
                slot = (slot + 1) & mask;
            }
            slots[slot] = registration;
            ++m_IndexedCount;
        }

        // Registrations in order, so that of two with one ID the first is the
        // one indexed again.
        void Rebuild(int size)
        {
            m_Index.SetSize(size);
            for (int& slot : m_Index)
            {
                slot = EMPTY;
            }
            m_IndexedCount = 0;
            m_IndexShift = 32;
            for (int s = size; s > 1; s >>= 1)
            {
                --m_IndexShift;
            }
            for (int i = 0; i < m_UIDCount; ++i)
            {
                if (FindRegistration(InfoAt(i).uid) < 0)
                {
                    Insert(i);
                }
            }
        }

        DynamicVector<UIDBlock*, 1> m_UIDBlocks;
        DynamicVector<FixupBlock*, 1> m_FixupBlocks;
        int m_UIDCount = 0;
        int m_FixupCount = 0;
        // Registration indices, EMPTY where free; a power of two in size.
        DynamicArray<int> m_Index;
        int m_IndexShift = 32;
        int m_IndexedCount = 0;
    };
}
