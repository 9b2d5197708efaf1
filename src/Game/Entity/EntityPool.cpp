#include "Game/Entity/EntityPool.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"

namespace Kvar
{
    namespace
    {
        using EntityTypeCatalogue::Allocation;

        // The largest class registered for the pool's types, rounded up to
        // whole cache lines: every entity of a pool then starts a line, so
        // the fields a pass over thousands of them reads lie on the same
        // lines of each, and a part laid out to share a line with another
        // does so in every one.
        constexpr size_t SLOT_LINE_BYTES = 64;

        uint32_t SlotSize(size_t kind)
        {
            size_t maxElementSize = 0;
            for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
            {
                const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(row.type);
                if (row.allocation == Allocation::Pool && size_t(row.pool) == kind && classRow != nullptr &&
                    classRow->size > maxElementSize)
                {
                    maxElementSize = classRow->size;
                }
            }
            Verify(maxElementSize > 0U);
            return static_cast<uint32_t>((maxElementSize + SLOT_LINE_BYTES - 1) / SLOT_LINE_BYTES * SLOT_LINE_BYTES);
        }
    }

    template <size_t... KINDS>
    EntityPool::EntityPool(std::index_sequence<KINDS...>)
        : m_Pools{{Pool(SlotSize(KINDS))...}}
    {
    }

    EntityPool::EntityPool()
        : EntityPool(std::make_index_sequence<EntityPoolKind::EnumSize>{})
    {
    }

    EntityPool::~EntityPool()
    {
        Verify(m_NumEntitiesCreated == 0);
    }

    void EntityPool::SetPoolCapacities()
    {
        for (size_t kind = 0; kind < m_Pools.size(); ++kind)
        {
            m_Pools[kind].Initialize(CAPACITIES[kind]);
        }
    }

    void EntityPool::FreeAll()
    {
        for (Pool& pool : m_Pools)
        {
            pool.Shutdown();
        }
    }

    const Pool& EntityPool::GetPool(EntityPoolKind::Enum kind) const
    {
        const bool isKind = Verify(kind >= 0 && kind < EntityPoolKind::EnumSize);
        return m_Pools[isKind ? size_t(kind) : 0];
    }

    Pool* EntityPool::FindPool(int type)
    {
        const EntityTypeCatalogue::Row* row = EntityTypeCatalogue::Find(type);
        if (row == nullptr || row->allocation != Allocation::Pool || row->pool < 0 ||
            row->pool >= EntityPoolKind::EnumSize)
        {
            return nullptr;
        }
        return &m_Pools[size_t(row->pool)];
    }

    Entity* EntityPool::CreateEntity(const EntityDefName& name)
    {
        if (!Verify(g_EntitySystem != NULL))
        {
            return nullptr;
        }
        // An unknown name is reported by the lookup.
        EntityDef* def = g_EntitySystem->GetDef(name);
        if (def == nullptr)
        {
            return nullptr;
        }
        const EntityTypeCatalogue::Row* row = EntityTypeCatalogue::Find(def->type);
        const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(def->type);
        Entity* newEntity = nullptr;
        if (row != nullptr && classRow != nullptr)
        {
            Pool* pool = FindPool(def->type);
            if (pool != nullptr && classRow->newInPool != nullptr)
            {
                newEntity = classRow->newInPool(*pool, *def);
            }
            else if (row->allocation == Allocation::Heap && classRow->create != nullptr)
            {
                newEntity = classRow->create(*def);
            }
        }
        // Nothing was made, so there is nothing to count: a count raised here
        // would never come down and would fire the destructor's check.
        if (!Verify(newEntity != NULL))
        {
            return nullptr;
        }
        ++m_NumEntitiesCreated;
        return newEntity;
    }

    void EntityPool::DestroyEntity(Entity* entity)
    {
        if (!Verify(entity != NULL))
        {
            return;
        }
        const EntityDef* def = entity->GetDef();
        const int type = Verify(def != NULL) ? int(def->type) : int(EntityType::Invalid);
        const EntityTypeCatalogue::Row* row = EntityTypeCatalogue::Find(type);
        const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(type);
        Pool* pool = FindPool(type);
        if (pool != nullptr && classRow != nullptr && classRow->deleteFromPool != nullptr)
        {
            classRow->deleteFromPool(*pool, entity);
        }
        else if (row != nullptr && row->allocation == Allocation::Heap)
        {
            delete entity;
        }
        else
        {
            // How it was made is unknown, so it is left alone rather than
            // freed the wrong way.
            Verify(false);
        }
        --m_NumEntitiesCreated;
    }
}
