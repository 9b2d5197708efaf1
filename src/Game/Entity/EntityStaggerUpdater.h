#pragma once
// Spreads expensive per-entity work over simulation ticks. The updater keeps
// a list of entities and two cursors over it. Each tick the fast pass visits
// size / fastPeriod entities (the fraction carried over to the next tick), so
// every entity is visited once per fast period; on ticks that are a multiple
// of the slow interval the slow pass visits at most slowMaxCount entities.
// Each cursor wraps to the first entity at the end of the list. A pass loads
// its entities ahead of their visits in stages (the callback names what of
// an entity its visit reads first: EntityStaggerUpdateCallback); a visit may
// add or remove entities, and nothing is then loaded of one that left.
//
// The owner sets the period, interval, maximum and the callbacks after
// construction, adds and removes its entities as it creates and releases
// them, and empties the list before the updater goes. The updater owns
// neither the entities nor the callbacks.
//
// Saved state is the two cursors as indices and the carried fraction; the
// list is not saved. After Read the owner adds its entities again, in their
// old order, then calls PostLoad, which puts the cursors back.
//
// A cursor is at the end of the list only while the list is empty; adding
// to an empty list puts both cursors on the new entity. Removing an entity
// keeps each cursor's index, so a cursor on or behind the removed entity
// moves one entity further (to the first at the end). An entity is listed at
// most once, and leaves without a walk of the list.
//
// Whether a cursor is on or behind a leaving entity is a comparison of list
// numbers (IndexedEntityList::GetOrder). Each cursor keeps a number known to
// be at most its entity's (CursorPlace::atLeast): a cursor only moves toward
// higher numbers until it wraps, where the bound is reset to 0. A leaving
// entity numbered at most the bound is known to be at or before the cursor
// without looking the cursor's entity up, as when the oldest of many go one
// after another; otherwise the cursor's number is looked up and kept.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

#include <cstdint>

namespace Kvar
{
    class EntityStaggerUpdateCallback;

    class EntityStaggerUpdater : public Archivable
    {
    public:
        EntityStaggerUpdater();
        // The list must be empty ("entities.Size() == 0").
        virtual ~EntityStaggerUpdater();
        EntityStaggerUpdater(const EntityStaggerUpdater&) = delete;
        EntityStaggerUpdater& operator=(const EntityStaggerUpdater&) = delete;

        // At least 1 while its callback is set; a smaller one is reported at
        // the next update and taken as 1.
        void SetFastPeriod(int ticks) { m_FastPeriod = ticks; }
        void SetSlowInterval(int ticks) { m_SlowInterval = ticks; }
        void SetSlowMaxCount(int count) { m_SlowMaxCount = count; }
        // NULL: no pass of that speed.
        void SetFastCallback(EntityStaggerUpdateCallback* callback) { m_pFastCallback = callback; }
        void SetSlowCallback(EntityStaggerUpdateCallback* callback) { m_pSlowCallback = callback; }

        // One tick of both passes; updateAll visits every entity once in each
        // pass that runs.
        void Update(bool updateAll);
        // Nothing happens for an entity that is listed already.
        void AddEntity(Entity* entity);
        // Nothing happens for an entity that is not listed.
        void RemoveEntity(Entity* entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { entities.Prefetch(entity); }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void PostLoad();

        int GetEntityCount() const { return entities.Size(); }
        // In the order they were added.
        const EntityList& GetEntities() const { return entities.GetList(); }
        // The same, with each entity's place.
        const IndexedEntityList& GetIndexedEntities() const { return entities; }
        float GetFastUpdateEntityCount() const { return m_FastUpdateEntityCount; }
        // -1 on an empty list.
        int GetFastCursorIndex() const { return IndexOf(m_FastCursor); }
        int GetSlowCursorIndex() const { return IndexOf(m_SlowCursor); }

    private:
        struct CursorPlace
        {
            EntityList::ConstIterator* cursor;
            // At most the list number of the cursor's entity; 0: unknown.
            uint64_t* atLeast;
        };

        void UpdateFast(bool updateAll);
        void UpdateSlow(bool updateAll);
        // Visits count entities from the cursor, wrapping at the end.
        void Visit(EntityList::ConstIterator& cursor, uint64_t& atLeast, EntityStaggerUpdateCallback& callback,
                   int count);
        // Whether the cursor stands on or behind the entity numbered order;
        // a number looked up is kept as the cursor's bound.
        bool IsOnOrBehind(const CursorPlace& place, uint64_t order);
        int IndexOf(const EntityList::ConstIterator& cursor) const;
        // The cursor at the index, or at the first entity for one outside the list.
        EntityList::ConstIterator CursorAt(int index) const;

        int m_FastPeriod = 0;
        int m_SlowInterval = 0;
        int m_SlowMaxCount = 0;
        EntityStaggerUpdateCallback* m_pFastCallback = nullptr;
        EntityStaggerUpdateCallback* m_pSlowCallback = nullptr;
        IndexedEntityList entities;
        EntityList::ConstIterator m_SlowCursor;
        EntityList::ConstIterator m_FastCursor;
        uint64_t m_SlowCursorAtLeast = 0;
        uint64_t m_FastCursorAtLeast = 0;
        float m_FastUpdateEntityCount = 0.0f;
        // Counts the list's changes, so a walk knows when what it loads
        // ahead may have left.
        uint64_t m_Changes = 0;
        int slowReadIndex = -1;
        int fastReadIndex = -1;
    };
}
