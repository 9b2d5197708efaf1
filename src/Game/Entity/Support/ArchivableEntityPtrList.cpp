/*
 * Puts the ReadEntityPtrList and WriteEntityPtrList templates behind the Archivable interface for
 * an EntityList. The constructor chosen fills one of the two list pointers, and the operation that
 * needs the other one stops at its Verify before it touches the archive.
 */
#include "Game/Entity/Support/ArchivableEntityPtrList.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    ArchivableEntityPtrList::ArchivableEntityPtrList(const char16_t* label, EntityList* pList)
        : m_Label(label)
        , m_pNonConstList(pList)
    {
    }

    ArchivableEntityPtrList::ArchivableEntityPtrList(const char16_t* label, const EntityList* pList)
        : m_Label(label)
        , m_pConstList(pList)
    {
    }

    ArchivableEntityPtrList::~ArchivableEntityPtrList()
    {
        m_pNonConstList = nullptr;
        m_pConstList = nullptr;
    }

    void ArchivableEntityPtrList::Read(Archive& archive)
    {
        if (!Verify(m_pNonConstList != NULL))
        {
            return;
        }
        ReadEntityPtrList(archive, m_Label, *m_pNonConstList);
    }

    void ArchivableEntityPtrList::Write(Archive& archive)
    {
        if (!Verify(m_pConstList != NULL))
        {
            return;
        }
        WriteEntityPtrList(archive, m_Label, *m_pConstList);
    }
}
