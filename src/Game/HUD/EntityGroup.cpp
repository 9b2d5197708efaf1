/*
 * Condenses a list of entities into items for an info card and prints them. Build filters the
 * entities, merges them into items with summed hull, shield and slot figures, and sorts the items
 * by owner; AddHeaderLine and AddItemLines then read the items without changing them. An item with
 * an entity stands for that one alone, while a null entity marks a group sharing definition and
 * owner, and both merging and printing depend on this mark. Build adds to what is there, so Clear
 * has to come first for a fresh group. The item table has a fixed capacity, and running out is
 * remembered in a flag that the card reports.
 */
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
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/HUD/EntityDisplayName.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

#include <algorithm>

namespace Kvar
{
    // Reading and writing share this one body, so the field names and their order cannot drift
    // apart between the two.
    template <class IO>
    void EntityGroup::Transfer(IO& io)
    {
        io.Counted(u"entityGroupItemCount", u"entityGroupItem", m_Items);
    }

    void EntityGroup::Read(Archive& archive)
    {
        // The flag is not stored with the items, so one left over from an earlier Build would
        // otherwise describe the wrong content.
        m_HasOverflowed = false;
        ArchiveReader io{archive};
        Transfer(io);
    }

    void EntityGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Null entries, debris and dead entities are left out before counting. Entities already
    // gathered by an earlier call stay, and matching new ones are merged into their items.
    void EntityGroup::Build(const EntityList& entities, bool groupByDefinition)
    {
        for (Entity* entity : entities)
        {
            if (entity == nullptr || entity->GetIDebrisPtr() != nullptr)
            {
                continue;
            }
            const IDamage* damage = entity->GetIDamagePtr();
            // An entity without a damage part cannot be dead in this sense and is kept.
            if (damage != nullptr && damage->IsDead())
            {
                continue;
            }
            AddEntity(*entity, groupByDefinition);
        }
        // AddEntity puts new items at the end, so the sort has to wait until the last entity is
        // in.
        SortByPlayer();
    }

    // Finds the item the entity belongs to, or opens a new one, then adds its figures. With
    // grouping, three frigates of one definition owned by player 0 and two owned by player 1 end
    // as two items with counts 3 and 2.
    void EntityGroup::AddEntity(Entity& entity, bool groupByDefinition)
    {
        const EntityDef* def = entity.GetDef();
        const EntityDefName defName = def != nullptr ? def->name : EntityDefName();
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        // Planets keep a line of their own even when grouping is asked for, so each can show its
        // own name.
        const bool isGrouped = groupByDefinition && entity.GetIPlanetPtr() == nullptr;
        EntityGroupItem* item = nullptr;
        if (isGrouped)
        {
            for (EntityGroupItem& candidate : m_Items)
            {
                // The null test keeps an entity from being merged into an item that stands for a
                // single one, even where definition and owner agree.
                if (candidate.entity == nullptr && candidate.playerIndex == playerIndex && candidate.defType == defName)
                {
                    item = &candidate;
                    break;
                }
            }
        }
        if (item == nullptr)
        {
            // A full table refuses new items only. The entity is then missing from the sums as
            // well, while later entities that fit an existing group are still counted.
            if (m_Items.IsFull())
            {
                m_HasOverflowed = true;
                return;
            }
            // The slot is overwritten with a fresh item, so the sums and the count start from
            // their defaults and not from earlier content.
            item = &m_Items.AddEmpty();
            *item = EntityGroupItem();
            item->entity = isGrouped ? nullptr : &entity;
        }
        // One selected member is enough to mark the whole item, and later unselected members do
        // not take the mark away.
        if (g_Selection.IsSelected(&entity))
        {
            item->containsSelected = true;
        }
        item->defType = defName;
        item->playerIndex = playerIndex;
        ++item->count;
        AddSums(entity, *item);
    }

    // Adds one entity's share to the item's running totals. The three blocks are independent, so
    // an entity can add hull as well as slots; a part that is missing leaves its totals as they
    // were.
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
            // Reached only without a damage part: a squad then answers with the totals of its
            // members. It adds nothing to the shield sums, so a line made up of such squads shows
            // no shield value.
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
        // A module counts toward the slot type its definition names. Types other than civilian and
        // tactical add to neither sum.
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
        // A stable sort keeps items of one owner in the order in which they were first met. Items
        // with owner index -1 come before those of player 0.
        std::stable_sort(m_Items.begin(), m_Items.end(),
                         [](const EntityGroupItem& a, const EntityGroupItem& b) { return a.playerIndex < b.playerIndex; });
    }

    namespace
    {
        InfoCardStringInfo TextItem(const char16_t* text, const Color& colour) { return InfoCardStringInfo(text, colour); }

        // The format is printf style, so the argument types must suit it: the float sums go with
        // %.0f and the integer count with %d.
        template <class... Args>
        InfoCardStringInfo FormattedItem(const Color& colour, const char16_t* format, Args... args)
        {
            FixedString<64> text;
            String::Format(text, format, args...);
            return InfoCardStringInfo(text.Get(), colour);
        }

        Entity* ReferenceFor(const EntityDefName& defType, int playerIndex)
        {
            return g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(defType, playerIndex) : nullptr;
        }

        // Values a and b of an item line by content kind.
        void ItemValues(const EntityGroupItem& item, int contentKind, InfoCardStringInfo& a, InfoCardStringInfo& b)
        {
            // Parameters a and b are set only when there is something to show; otherwise they stay
            // as the caller made them, which leaves that place in the line blank.
            const Color negative = g_HUDColor.GetNegative(1.0f);
            switch (contentKind)
            {
            case EntityGroup::CONTENT_SHIP_SLOTS: a = FormattedItem(negative, u"%.0f", item.shipSlots); break;
            case EntityGroup::CONTENT_COUNT: a = FormattedItem(negative, u"%d", item.count); break;
            case EntityGroup::CONTENT_CIVILIAN_SLOTS: a = FormattedItem(negative, u"%.0f", item.civilianModuleSlots); break;
            case EntityGroup::CONTENT_TACTICAL_SLOTS: a = FormattedItem(negative, u"%.0f", item.tacticalModuleSlots); break;
            case EntityGroup::CONTENT_HEALTH:
                // Guards the division and hides the value for items without hull. The share is
                // taken from the sums, so large ships weigh more: 100 of 100 and 60 of 300 make
                // 160 / 400 = 0.4, shown as 40%, not the 60% that averaging the two ratios would
                // give.
                if (item.maxHull > 0.0f)
                {
                    const float fraction = item.hull / item.maxHull;
                    a = FormattedItem(g_HUDColor.GetHullColor(fraction, 1.0f), u"%.0f%%", fraction * 100.0f);
                }
                if (item.maxShield > 0.0f)
                {
                    const float fraction = item.shield / item.maxShield;
                    b = FormattedItem(g_HUDColor.GetShieldsColor(fraction, 1.0f), u"%.0f%%", fraction * 100.0f);
                }
                break;
            default: break;
            }
        }
    }

    void EntityGroup::AddHeaderLine(InfoCard& card) const
    {
        // Needed before the tests below: with no items the flags would all remain true, and the
        // first item could not be read.
        if (m_Items.IsEmpty())
        {
            return;
        }
        const int local = HUDWindowPaint::LocalPlayerIndex();
        const IPlayer* localPlayer = HUDWindowPaint::LocalPlayer();
        // Each flag starts true and can only be turned off by an item, so after the loop it holds
        // for the whole group.
        bool allModules = true;
        bool allPlanets = true;
        bool oneOwner = true;
        bool allAllied = true;
        bool allEnemy = true;
        for (const EntityGroupItem& item : m_Items)
        {
            // The reference is used just to learn the kind. If there is none, both kind flags fall
            // and the header speaks of ships.
            const Entity* reference = ReferenceFor(item.defType, local);
            allModules = allModules && reference != nullptr && reference->GetIPlanetModulePtr() != nullptr;
            allPlanets = allPlanets && reference != nullptr && reference->GetIPlanetPtr() != nullptr;
            oneOwner = oneOwner && item.playerIndex == m_Items[0].playerIndex;
            // Without a local player nobody is friendly, so owned items then count as enemy. Items
            // with owner -1 are neither allied nor enemy and switch off both flags.
            const bool isFriendly =
                localPlayer != nullptr && item.playerIndex != -1 && localPlayer->IsFriendlyPlayer(item.playerIndex);
            allAllied = allAllied && item.playerIndex != local && isFriendly;
            allEnemy = allEnemy && item.playerIndex != -1 && !isFriendly;
        }

        InfoCardStringInfo ownership;
        // A single owner's name goes first, then the allied or enemy wording. Players 1 and 2,
        // both friendly, give allied; the local player together with an ally meets none of the
        // three, and the ownership text stays blank.
        const IPlayer* owner = oneOwner ? HUDWindowPaint::Player(m_Items[0].playerIndex) : nullptr;
        if (owner != nullptr)
        {
            ownership = TextItem(owner->GetName().Get(), g_HUDColor.GetPlayerDisplayColor(m_Items[0].playerIndex, 1.0f));
        }
        else if (allAllied)
        {
            ownership = TextItem(g_StringSystem.GetString(u"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ALLIED"),
                                 g_HUDColor.maxAllianceFriendly);
        }
        else if (allEnemy)
        {
            ownership = TextItem(g_StringSystem.GetString(u"IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY"),
                                 g_HUDColor.maxAllianceEnemy);
        }
        // Ships are the fallback, not a tested kind: a mix of modules and planets is also headed
        // as ships.
        const char16_t* contentID = allModules   ? u"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETMODULES"
                                    : allPlanets ? u"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETS"
                                                 : u"IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS";
        const InfoCardStringInfo content = TextItem(g_StringSystem.GetString(contentID), g_HUDColor.GetNormal(1.0f));

        card.AddCategoryGap();
        card.AddCategoryGap();
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_ENTITYGROUPINFOCARD_HEADER", InfoCardStringInfo::GetPlainColour(),
                                                 ownership, content),
                     FontID::EntityGroupHeader);
        card.AddCategoryGap();
        card.AddCategoryGap();
    }

    void EntityGroup::AddItemLines(InfoCard& card, int contentKind, bool useOwnerColor, bool includeLocalPlayer) const
    {
        const int local = HUDWindowPaint::LocalPlayerIndex();
        bool isAnyLine = false;
        for (const EntityGroupItem& item : m_Items)
        {
            // The zero test applies to the ship slot listing alone, where modules and planets
            // would be noise. In the other listings such items remain, so a ship in the civilian
            // slot listing prints 0.
            if ((contentKind == CONTENT_SHIP_SLOTS && item.shipSlots == 0.0f) ||
                (!includeLocalPlayer && item.playerIndex == local))
            {
                continue;
            }
            // A single item asks its entity, which respects exploration and own names. A group has
            // no entity to ask and is named after its definition.
            const EntityDisplayName name =
                item.entity != nullptr ? GetEntityDisplayName(item.entity) : GetEntityDefDisplayName(item.defType);
            const InfoCardStringInfo nameItem = TextItem(name.Get(), item.GetNameColor(useOwnerColor));
            InfoCardStringInfo icon;
            // The index -1 is the same for each item, so the icon does not depend on who owns it.
            const Entity* reference = ReferenceFor(item.defType, -1);
            const IHUD* hud = reference != nullptr ? reference->GetIHUDPtr() : nullptr;
            // Without a brush the icon stays a default item and is still passed on, so the other
            // values keep their places in the string.
            if (Brush* brush = hud != nullptr ? hud->GetInfoCardIcon() : nullptr)
            {
                icon = InfoCardStringInfo(brush, card.GetDef().stringInfoIconSizeDefault);
            }
            InfoCardStringInfo a;
            InfoCardStringInfo b;
            ItemValues(item, contentKind, a, b);
            // The two strings take different parameters: the grouped one has the count between
            // name and values. A single item leaves it out, as its count is 1.
            if (item.entity != nullptr)
            {
                card.AddLine(InfoCardStringInfo::GetLine(u"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT",
                                                         InfoCardStringInfo::GetPlainColour(), icon, nameItem, a, b));
            }
            else
            {
                const InfoCardStringInfo count = FormattedItem(g_HUDColor.GetHighlight(1.0f), u"%d", item.count);
                card.AddLine(InfoCardStringInfo::GetLine(u"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT",
                                                         InfoCardStringInfo::GetPlainColour(), icon, nameItem, count, a,
                                                         b));
            }
            isAnyLine = true;
        }
        // Stands outside the loop's filter, so the note about left-out entities appears even when
        // no item line was printed.
        if (m_HasOverflowed)
        {
            card.AddStringLine(u"IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT", g_HUDColor.GetNormal(1.0f));
        }
        // The closing gap sets the item lines apart from what follows. If the filter dropped
        // everything, no empty space is added.
        if (isAnyLine)
        {
            card.AddCategoryGap();
        }
    }
}
