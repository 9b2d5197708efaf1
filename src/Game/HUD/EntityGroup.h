#pragma once
// A list of entities condensed into at most 25 items, one per definition
// and owner (EntityGroupItem), as the group card and the slot and economy
// lines show them. Only the local player's knowledge holds a group, so it
// stays out of the sync checksum and the sync log.
//
// Saved as "entityGroupItemCount" and that many "entityGroupItem" objects;
// a stored count above 25 is refused with its report and fails the read.
// Whether the group overflowed is not saved.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/EntityGroupItem.h"

namespace Kvar
{
    class InfoCard;

    class EntityGroup final : public Archivable
    {
    public:
        static constexpr int MAX_ITEMS = 25;
        using Items = FixedVector<EntityGroupItem, MAX_ITEMS>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The living entities of the list that are not debris, by definition
        // and owner when grouping (a planet always alone), then sorted by owner.
        void Build(const EntityList& entities, bool groupByDefinition);
        // Adds to the item of the entity's definition and owner when grouping
        // (not for a planet), else to a new item that keeps the entity; a
        // 26th item is not made and the group remembers it overflowed.
        void AddEntity(Entity& entity, bool groupByDefinition);
        void Clear();
        const Items& GetItems() const { return m_Items; }
        Items& GetItems() { return m_Items; }
        // An entity did not fit: all 25 items were in use.
        bool HasOverflowed() const { return m_HasOverflowed; }
        void SetOverflowed() { m_HasOverflowed = true; }
        // Items by owner index, lowest first; items of one owner keep their order.
        void SortByPlayer();

        // The group card. Content kinds of the item lines' values: 1 ship
        // slots (items that take none are left out), 2 the count, 3 civilian
        // and 4 tactical module slots, 5 hull and shields in percent; any
        // other kind shows no value.
        static constexpr int CONTENT_SHIP_SLOTS = 1;
        static constexpr int CONTENT_COUNT = 2;
        static constexpr int CONTENT_CIVILIAN_SLOTS = 3;
        static constexpr int CONTENT_TACTICAL_SLOTS = 4;
        static constexpr int CONTENT_HEALTH = 5;
        // Whose and what the items are, between two category gaps each side;
        // nothing for an empty group.
        void AddHeaderLine(InfoCard& card) const;
        // One line per item (icon, name, count of a grouped item, values),
        // the overflow line, and a category gap after any item line.
        void AddItemLines(InfoCard& card, int contentKind, bool useOwnerColor, bool includeLocalPlayer) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        static void AddSums(Entity& entity, EntityGroupItem& item);

        Items m_Items;
        bool m_HasOverflowed = false;
    };
}
