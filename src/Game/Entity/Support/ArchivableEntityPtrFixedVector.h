#pragma once
// A FixedVector of at most N entity pointers saved as "NumEntites" (so
// spelled) with the element count, then one "EntityID" per element. Each
// element read is appended as NULL and recorded as a fix-up, whatever its ID
// (-1 resolves through the NULL registration); state is read into fresh
// objects, so the vector is empty when the read starts. More items than the
// vector holds come only from a damaged file: the read is refused with one
// report ("More items than the list holds."), and the surplus is read and
// dropped, so the rest of the file stays in step. Written vectors hold no
// NULL (one is reported and written as -1). Instances: N = 9 (a star base's
// upgrades) and N = 3 (the weapons of ships and hangar defense modules).

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"

#include <utility>

namespace Kvar
{
    template <class V>
    class ArchivableEntityPtrFixedVector : public Archivable
    {
    public:
        explicit ArchivableEntityPtrFixedVector(V* pVector)
            : m_pNonConstVector(pVector)
        {
        }
        explicit ArchivableEntityPtrFixedVector(const V* pVector)
            : m_pConstVector(pVector)
        {
        }
        virtual ~ArchivableEntityPtrFixedVector()
        {
            m_pNonConstVector = nullptr;
            m_pConstVector = nullptr;
        }
        ArchivableEntityPtrFixedVector(const ArchivableEntityPtrFixedVector&) = delete;
        ArchivableEntityPtrFixedVector& operator=(const ArchivableEntityPtrFixedVector&) = delete;

        void Read(Archive& archive) override
        {
            if (!Verify(m_pNonConstVector != NULL))
            {
                return;
            }
            V& elements = *m_pNonConstVector;
            const int count = EntityIDField::ReadCount(archive, u"NumEntites");
            for (int i = 0; i < count; ++i)
            {
                const int entityID = EntityIDField::Read(archive, u"EntityID");
                if (elements.IsFull())
                {
                    archive.FailRead(u"NumEntites", u"More items than the list holds.");
                    continue;
                }
                Entity*& element = elements.AddEmpty();
                element = nullptr;
                g_EntityArchive.AddFixup(&element, entityID);
            }
        }

        void Write(Archive& archive) override
        {
            if (!Verify(m_pConstVector != NULL))
            {
                return;
            }
            ArchiveCountedField::WriteCount(archive, u"NumEntites", m_pConstVector->Size());
            for (const Entity* entity : *m_pConstVector)
            {
                EntityIDField::WriteElement(archive, u"EntityID", entity);
            }
        }

    private:
        V* m_pNonConstVector = nullptr;
        const V* m_pConstVector = nullptr;
    };

    template <class IO, class V>
    void TransferEntityPtrFixedVector(IO& io, V& elements)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtrFixedVector<V>(&elements).Read(io.GetArchive());
        }
        else
        {
            ArchivableEntityPtrFixedVector<V>(&std::as_const(elements)).Write(io.GetArchive());
        }
    }
}
