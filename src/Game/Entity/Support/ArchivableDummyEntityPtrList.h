#pragma once
// A list of reference entities (the one entity per definition that the entity
// system keeps, never an entity of a galaxy) saved as the element count under
// a label, then one "defName" per element, its definition's name. Reading
// resolves each name at once to the reference entity through g_EntitySystem
// (an unknown name is reported and gives NULL, the empty name NULL silently);
// no registry is involved. Read appends, as ArchivableEntityPtrList.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

#include <utility>

namespace Kvar
{
    class ArchivableDummyEntityPtrList : public Archivable
    {
    public:
        ArchivableDummyEntityPtrList(const char16_t* label, EntityList* pList);
        ArchivableDummyEntityPtrList(const char16_t* label, const EntityList* pList);
        virtual ~ArchivableDummyEntityPtrList();
        ArchivableDummyEntityPtrList(const ArchivableDummyEntityPtrList&) = delete;
        ArchivableDummyEntityPtrList& operator=(const ArchivableDummyEntityPtrList&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        const char16_t* m_Label;
        EntityList* m_pNonConstList = nullptr;
        const EntityList* m_pConstList = nullptr;
    };

    template <class IO>
    void TransferDummyEntityPtrList(IO& io, const char16_t* label, EntityList& list)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableDummyEntityPtrList(label, &list).Read(io.GetArchive());
        }
        else
        {
            ArchivableDummyEntityPtrList(label, &std::as_const(list)).Write(io.GetArchive());
        }
    }
}
