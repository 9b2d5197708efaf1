#pragma once
// An entity list saved as the element count under a label, then one "id" per
// element in list order. Built on the stack for one read (a modifiable list)
// or one write (a const list), as ArchivableEntityPtr.
//
// Read appends: it does not clear the list first. Each element is appended
// as NULL and recorded as a fix-up, so it gets its entity when the fix-ups
// are resolved; the list's nodes must stay until then. Written lists hold no
// NULL (one is reported and written as -1, which reads back as NULL).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

#include <utility>

namespace Kvar
{
    class ArchivableEntityPtrList : public Archivable
    {
    public:
        ArchivableEntityPtrList(const char16_t* label, EntityList* pList);
        ArchivableEntityPtrList(const char16_t* label, const EntityList* pList);
        virtual ~ArchivableEntityPtrList();
        ArchivableEntityPtrList(const ArchivableEntityPtrList&) = delete;
        ArchivableEntityPtrList& operator=(const ArchivableEntityPtrList&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        const char16_t* m_Label;
        EntityList* m_pNonConstList = nullptr;
        const EntityList* m_pConstList = nullptr;
    };

    template <class IO>
    void TransferEntityPtrList(IO& io, const char16_t* label, EntityList& list)
    {
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtrList(label, &list).Read(io.GetArchive());
        }
        else
        {
            ArchivableEntityPtrList(label, &std::as_const(list)).Write(io.GetArchive());
        }
    }
}
