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
#include "Engine/DataStructures/GrowingBlocks.h"
#include "Engine/Debug/GccWarnings.h"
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
            if (!m_UIDs.Add(UIDInfo{pObject, uid}))
            {
                return;
            }
            if (isNew)
            {
                Index(m_UIDs.Size() - 1);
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
            m_Fixups.Add(Fixup{ppT, uid});
        }

        // The pending pointers stay recorded; the map is meant to go right after.
        void ResolvePendingPointers()
        {
            for (int i = 0; i < m_Fixups.Size(); ++i)
            {
                const Fixup& fixup = m_Fixups[i];
                const UIDInfo* pInfo = Find(fixup.uid);
                *fixup.ppT = VerifyText(pInfo != 0, u"pInfo != 0") ? pInfo->pObject : NULL;
            }
        }

        // A point of the read to come back to: what was registered and
        // recorded before it. A section whose objects are thrown away rolls
        // back to its mark, so that no pointer is later filled inside them and
        // no ID finds them.
        struct Mark
        {
            int registrations = 0;
            int pendingPointers = 0;
        };
        Mark GetMark() const { return Mark{m_UIDs.Size(), m_Fixups.Size()}; }
        void RollBack(const Mark& mark)
        {
            m_UIDs.Truncate(mark.registrations);
            m_Fixups.Truncate(mark.pendingPointers);
            // The index of fewer registrations fits the index it had.
            Rebuild(m_Index.Size());
        }

        // Releases every registration, pending pointer and the index.
        void Free()
        {
            m_UIDs.Clear();
            m_Fixups.Clear();
            m_Index.SetSize(0);
            m_IndexedCount = 0;
        }

        int GetRegistrationCount() const { return m_UIDs.Size(); }
        int GetPendingPointerCount() const { return m_Fixups.Size(); }

    private:
        static constexpr int EMPTY = -1;
        static constexpr int MIN_INDEX_SIZE = 64;

        struct Fixup
        {
            T** ppT;
            int32_t uid;
        };

        const UIDInfo& InfoAt(int registration) const { return m_UIDs[registration]; }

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
            // g++ -O3 follows a refused SetSize into this loop with a negative
            // index size, which an array never has (-Wstringop-overflow).
            KVAR_GCC_IGNORE_BEGIN("-Wstringop-overflow")
            for (int& slot : m_Index)
            {
                slot = EMPTY;
            }
            KVAR_GCC_IGNORE_END
            m_IndexedCount = 0;
            m_IndexShift = 32;
            for (int s = size; s > 1; s >>= 1)
            {
                --m_IndexShift;
            }
            for (int i = 0; i < m_UIDs.Size(); ++i)
            {
                if (FindRegistration(InfoAt(i).uid) < 0)
                {
                    Insert(i);
                }
            }
        }

        GrowingBlocks<UIDInfo> m_UIDs;
        GrowingBlocks<Fixup> m_Fixups;
        // Registration indices, EMPTY where free; a power of two in size.
        DynamicArray<int> m_Index;
        int m_IndexShift = 32;
        int m_IndexedCount = 0;
    };
}
