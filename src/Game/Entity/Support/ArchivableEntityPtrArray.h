#pragma once
// A FixedArray of N entity pointers saved as exactly N "EntityID" keys,
// element 0 first, -1 for NULL; no count. Reading sets every element to NULL
// and records a fix-up only for an ID other than -1, so NULL elements need no
// registry. Built on the stack for one read or one write, as
// ArchivableEntityPtr; the one use is N = 5 (the abilities of ships and
// planets, under "abilities").

#include "Engine/Archive/Archivable.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"

#include <utility>

namespace Kvar
{
    template <class A>
    class ArchivableEntityPtrArray : public Archivable
    {
    public:
        explicit ArchivableEntityPtrArray(A* pArray)
            : m_pNonConstArray(pArray)
        {
        }
        explicit ArchivableEntityPtrArray(const A* pArray)
            : m_pConstArray(pArray)
        {
        }
        virtual ~ArchivableEntityPtrArray()
        {
            m_pNonConstArray = nullptr;
            m_pConstArray = nullptr;
        }
        ArchivableEntityPtrArray(const ArchivableEntityPtrArray&) = delete;
        ArchivableEntityPtrArray& operator=(const ArchivableEntityPtrArray&) = delete;

        void Read(Archive& archive) override
        {
            if (!Verify(m_pNonConstArray != NULL))
            {
                return;
            }
            A& elements = *m_pNonConstArray;
            for (int i = 0; i < A::MAX_SIZE; ++i)
            {
                const int entityID = EntityIDField::Read(archive, u"EntityID");
                elements[i] = nullptr;
                if (entityID != -1)
                {
                    g_EntityArchive.AddFixup(&elements[i], entityID);
                }
            }
        }

        void Write(Archive& archive) override
        {
            if (!Verify(m_pConstArray != NULL))
            {
                return;
            }
            for (int i = 0; i < A::MAX_SIZE; ++i)
            {
                EntityIDField::Write(archive, u"EntityID", (*m_pConstArray)[i]);
            }
        }

    private:
        A* m_pNonConstArray = nullptr;
        const A* m_pConstArray = nullptr;
    };

    template <class IO, class A>
    void TransferEntityPtrArray(IO& io, A& elements)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtrArray<A>(&elements).Read(io.GetArchive());
        }
        else
        {
            ArchivableEntityPtrArray<A>(&std::as_const(elements)).Write(io.GetArchive());
        }
    }
}
