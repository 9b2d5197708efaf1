#include "Game/HUD/EntityGroup.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Interaction/Selection.h"

#include <algorithm>

namespace Kvar
{
    template <class IO>
    void EntityGroup::Transfer(IO& io)
    {
        io.Counted(u"entityGroupItemCount", u"entityGroupItem", m_Items);
    }

    void EntityGroup::Read(Archive& archive)
    {
        m_HasOverflowed = false;
        ArchiveReader io{archive};
        Transfer(io);
    }

    void EntityGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void EntityGroup::Build(const EntityList& entities, bool groupByDefinition)
    {
        for (Entity* entity : entities)
        {
            if (entity == nullptr || entity->GetIDebrisPtr() != nullptr)
            {
                continue;
            }
            const IDamage* damage = entity->GetIDamagePtr();
            if (damage != nullptr && damage->IsDead())
            {
                continue;
            }
            AddEntity(*entity, groupByDefinition);
        }
        SortByPlayer();
    }

    void EntityGroup::AddEntity(Entity& entity, bool groupByDefinition)
    {
        const EntityDef* def = entity.GetDef();
        const EntityDefName defName = def != nullptr ? def->name : EntityDefName();
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const bool isGrouped = groupByDefinition && entity.GetIPlanetPtr() == nullptr;
        EntityGroupItem* item = nullptr;
        if (isGrouped)
        {
            for (EntityGroupItem& candidate : m_Items)
            {
                if (candidate.entity == nullptr && candidate.playerIndex == playerIndex && candidate.defType == defName)
                {
                    item = &candidate;
                    break;
                }
            }
        }
        if (item == nullptr)
        {
            if (m_Items.IsFull())
            {
                m_HasOverflowed = true;
                return;
            }
            item = &m_Items.AddEmpty();
            *item = EntityGroupItem();
            item->entity = isGrouped ? nullptr : &entity;
        }
        if (g_Selection.IsSelected(&entity))
        {
            item->containsSelected = true;
        }
        item->defType = defName;
        item->playerIndex = playerIndex;
        ++item->count;
        AddSums(entity, *item);
    }

    void EntityGroup::AddSums(Entity& entity, EntityGroupItem& item)
    {
        if (const IDamage* damage = entity.GetIDamagePtr())
        {
            item.hull += damage->GetCurrentHullPoints();
            item.maxHull += damage->GetMaxHullPoints(entity.GetGalaxy());
            item.shield += damage->GetCurrentShieldPoints();
            item.maxShield += damage->GetMaxShieldPoints(entity.GetGalaxy());
        }
        else if (const ISquad* squad = entity.GetISquadPtr())
        {
            item.hull += squad->GetTotalHullPoints();
            item.maxHull += squad->GetTotalMaxHullPoints(entity.GetGalaxy());
        }
        if (const IFrigate* frigate = entity.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef() != nullptr)
        {
            item.shipSlots += frigate->GetFrigateDef()->slotCount;
        }
        else if (const ICapitalShip* capital = entity.GetICapitalShipPtr();
                 capital != nullptr && capital->GetCapitalShipDef() != nullptr)
        {
            item.shipSlots += capital->GetCapitalShipDef()->slotCount;
        }
        const IPlanetModule* module = entity.GetIPlanetModulePtr();
        const IPlanetModuleDefinition* moduleDef = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        if (moduleDef != nullptr)
        {
            if (moduleDef->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Civilian)
            {
                item.civilianModuleSlots += moduleDef->planetUpgradeSlotCount;
            }
            else if (moduleDef->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical)
            {
                item.tacticalModuleSlots += moduleDef->planetUpgradeSlotCount;
            }
        }
    }

    void EntityGroup::Clear()
    {
        m_Items.Clear();
        m_HasOverflowed = false;
    }

    void EntityGroup::SortByPlayer()
    {
        std::stable_sort(m_Items.begin(), m_Items.end(),
                         [](const EntityGroupItem& a, const EntityGroupItem& b) { return a.playerIndex < b.playerIndex; });
    }
}
