#include "Game/Entity/Support/EntityArchive.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"
#include "Game/Entity/Support/SavedReferences.h"


namespace Kvar
{
    EntityArchive::~EntityArchive()
    {
        // A load that never finished: told, then released all the same.
        if (!Verify(m_pUIDMap == NULL))
        {
            DestroyUIDMap();
        }
    }

    void EntityArchive::CreateUIDMap()
    {
        // A registry left by an unfinished load holds entities that may be
        // gone; the new load starts from an empty one.
        if (!VerifyText(m_pUIDMap == NULL, u"pPtr == NULL"))
        {
            DestroyUIDMap();
        }
        m_pUIDMap = new UIDMap<Entity>();
    }

    void EntityArchive::DestroyUIDMap()
    {
        if (m_pUIDMap == nullptr)
        {
            return;
        }
        m_pUIDMap->Free();
        delete m_pUIDMap;
        m_pUIDMap = nullptr;
        SavedReferences::Clear();
    }

    void EntityArchive::RegisterEntity(Entity* entity, int entityID)
    {
        if (Verify(m_pUIDMap != NULL))
        {
            m_pUIDMap->Add(entity, entityID);
        }
    }

    void EntityArchive::AddFixup(Entity** ppEntity, int entityID)
    {
        if (Verify(m_pUIDMap != NULL))
        {
            m_pUIDMap->AddPendingPointer(ppEntity, entityID);
            // The map records none for a NULL slot: the two stay in step.
            if (ppEntity != nullptr)
            {
                SavedReferences::Record(entityID);
            }
        }
    }

    UIDMap<Entity>::Mark EntityArchive::GetMark() const
    {
        return m_pUIDMap != nullptr ? m_pUIDMap->GetMark() : UIDMap<Entity>::Mark{};
    }

    void EntityArchive::RollBack(const UIDMap<Entity>::Mark& mark)
    {
        if (m_pUIDMap != nullptr)
        {
            m_pUIDMap->RollBack(mark);
            SavedReferences::Truncate(mark.pendingPointers);
        }
    }

    void EntityArchive::ResolveFixups()
    {
        if (!Verify(m_pUIDMap != NULL))
        {
            return;
        }
        m_pUIDMap->ResolvePendingPointers();
        // Any of the pointers may be a body's connection or a connection's end.
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
        if (m_pPostLoadHook != nullptr)
        {
            m_pPostLoadHook->OnFixupsResolved();
        }
    }
}
