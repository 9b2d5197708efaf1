#include "Game/Entity/Support/ArchivableEntityPtrList.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"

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
        const int count = EntityIDField::ReadCount(archive, m_Label);
        for (int i = 0; i < count; ++i)
        {
            const int entityID = EntityIDField::Read(archive, u"id");
            Entity*& element = m_pNonConstList->PushBack(nullptr);
            g_EntityArchive.AddFixup(&element, entityID);
        }
    }

    void ArchivableEntityPtrList::Write(Archive& archive)
    {
        if (!Verify(m_pConstList != NULL))
        {
            return;
        }
        ArchiveCountedField::WriteCount(archive, m_Label, m_pConstList->Size());
        for (const Entity* entity : *m_pConstList)
        {
            EntityIDField::WriteElement(archive, u"id", entity);
        }
    }
}
