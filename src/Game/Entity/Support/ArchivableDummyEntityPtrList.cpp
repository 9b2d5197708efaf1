/*
 * Saves a list of entities as their definition names and restores it by looking up each name's
 * reference entity in g_EntitySystem. Read works on the list given to the non-const constructor,
 * Write on the one given to the const constructor, and each reports and returns when its own
 * pointer is null.
 */
#include "Game/Entity/Support/ArchivableDummyEntityPtrList.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/EntityIDField.h"

namespace Kvar
{
    ArchivableDummyEntityPtrList::ArchivableDummyEntityPtrList(const char16_t* label, EntityList* pList)
        : m_Label(label)
        , m_pNonConstList(pList)
    {
    }

    ArchivableDummyEntityPtrList::ArchivableDummyEntityPtrList(const char16_t* label, const EntityList* pList)
        : m_Label(label)
        , m_pConstList(pList)
    {
    }

    ArchivableDummyEntityPtrList::~ArchivableDummyEntityPtrList()
    {
        // Only the pointers are dropped; the list itself is not deleted here.
        m_pNonConstList = nullptr;
        m_pConstList = nullptr;
    }

    void ArchivableDummyEntityPtrList::Read(Archive& archive)
    {
        if (!Verify(m_pNonConstList != NULL))
        {
            return;
        }
        const int count = EntityIDField::ReadCount(archive, m_Label);
        for (int i = 0; i < count; ++i)
        {
            EntityDefName name;
            archive.ReadSingleLine(u"defName", name);
            // The element is added as null before the lookup, so the list grows by one for each
            // name read, even with no entity system. Elements already in the list stay in front.
            Entity*& element = m_pNonConstList->PushBack(nullptr);
            if (Verify(g_EntitySystem != NULL))
            {
                element = g_EntitySystem->GetEntityRefForPlayer(name, -1);
            }
        }
    }

    void ArchivableDummyEntityPtrList::Write(Archive& archive)
    {
        if (!Verify(m_pConstList != NULL))
        {
            return;
        }
        ArchiveCountedField::WriteCount(archive, m_Label, m_pConstList->Size());
        for (const Entity* entity : *m_pConstList)
        {
            // A NULL element is written as the empty name, which reads back
            // as NULL.
            EntityDefName name;
            if (Verify(entity != NULL))
            {
                // An entity in a galaxy is reported but still written. Only its definition name is
                // saved, so it would read back as the reference entity.
                Verify(entity->GetGalaxy() == NULL);
                if (Verify(entity->GetDef() != NULL))
                {
                    name = entity->GetDef()->name;
                }
            }
            archive.WriteSingleLine(u"defName", name);
        }
    }
}
