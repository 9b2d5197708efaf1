#pragma once
// An entity list saved as the element count under a label, then one "id" per
// element in list order. Built on the stack for one read (a modifiable list)
// or one write (a const list), as ArchivableEntityPtr.
//
// Read appends: it does not clear the list first. Each element is appended
// as NULL and recorded as a fix-up, so it gets its entity when the fix-ups
// are resolved; the list's nodes must stay until then. Written lists hold no
// NULL (one is reported and written as -1, and a -1 read refuses the file).
//
// ReadEntityPtrList and WriteEntityPtrList do the same for any list of
// entity pointers with Size, PushBack and iteration; a list whose elements
// move when it grows (one with Reserve) gets room for all of them first, so
// the fix-ups' addresses hold.

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"

#include <utility>

namespace Kvar
{
    template <class ListType>
    void ReadEntityPtrList(Archive& archive, const char16_t* label, ListType& list)
    {
        const int count = EntityIDField::ReadCount(archive, label);
        if constexpr (requires { list.Reserve(0); })
        {
            list.Reserve(list.Size() + count);
        }
        for (int i = 0; i < count; ++i)
        {
            const int entityID = EntityIDField::Read(archive, u"id");
            // A list is written without empty entries: one in a file is damage.
            if (entityID < 0)
            {
                archive.FailRead(u"id", u"An entity list names no entity.");
                return;
            }
            Entity*& element = list.PushBack(nullptr);
            g_EntityArchive.AddFixup(&element, entityID);
        }
    }

    template <class ListType>
    void WriteEntityPtrList(Archive& archive, const char16_t* label, const ListType& list)
    {
        ArchiveCountedField::WriteCount(archive, label, list.Size());
        for (const Entity* entity : list)
        {
            EntityIDField::WriteElement(archive, u"id", entity);
        }
    }

    // After the fix-ups: the elements whose ID found no entity (the loader
    // has reported each) leave the list, for lists that hold no NULL.
    template <class ListType>
    void DropUnresolved(ListType& list)
    {
        for (auto i = list.Begin(); i != list.End();)
        {
            i = *i == nullptr ? list.Erase(i) : ++i;
        }
    }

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

    template <class IO, class ListType>
    void TransferEntityPtrList(IO& io, const char16_t* label, ListType& list)
    {
        if constexpr (IO::IS_READING)
        {
            ReadEntityPtrList(io.GetArchive(), label, list);
        }
        else
        {
            WriteEntityPtrList(io.GetArchive(), label, std::as_const(list));
        }
    }
}
