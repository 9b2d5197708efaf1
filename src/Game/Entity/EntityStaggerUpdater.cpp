#include "Game/Entity/EntityStaggerUpdater.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"

#include <cmath>

namespace Kvar
{
    EntityStaggerUpdater::EntityStaggerUpdater()
        : m_SlowCursor(entities.begin())
        , m_FastCursor(entities.begin())
    {
    }

    EntityStaggerUpdater::~EntityStaggerUpdater()
    {
        Verify(entities.Size() == 0);
    }

    void EntityStaggerUpdater::Update(bool updateAll)
    {
        // Between Read and PostLoad the cursors are not placed yet; the
        // passes still run from where the cursors stand.
        Verify(slowReadIndex == -1);
        Verify(fastReadIndex == -1);
        if (m_pFastCallback != nullptr)
        {
            UpdateFast(updateAll);
        }
        if (m_pSlowCallback != nullptr)
        {
            UpdateSlow(updateAll);
        }
    }

    void EntityStaggerUpdater::UpdateFast(bool updateAll)
    {
        // A period below 1 would divide by zero or run the count backwards.
        if (!Verify(m_FastPeriod >= 1))
        {
            m_FastPeriod = 1;
        }
        const int size = entities.Size();
        m_FastUpdateEntityCount += float(size) / float(m_FastPeriod);
        // Rounded toward zero and taken off whole: after an updateAll the
        // carried count is negative, and the next tick's rounding absorbs it.
        const float count = updateAll ? float(size) : std::trunc(m_FastUpdateEntityCount);
        // One pass visits each entity at most once, however large a count a
        // saved game carried in (compared as a float: it need not fit an int).
        const int visits = count <= 0.0f ? 0 : count >= float(size) ? size : int(count);
        Visit(m_FastCursor, m_FastCursorAtLeast, *m_pFastCallback, visits);
        m_FastUpdateEntityCount -= count;
    }

    void EntityStaggerUpdater::UpdateSlow(bool updateAll)
    {
        if (!Verify(m_SlowInterval >= 1))
        {
            m_SlowInterval = 1;
        }
        if (g_TimeSystem.GetGameTimeTick() % m_SlowInterval != 0)
        {
            return;
        }
        const int size = entities.Size();
        int count = updateAll || size < m_SlowMaxCount ? size : m_SlowMaxCount;
        if (count < 0)
        {
            count = 0;
        }
        Visit(m_SlowCursor, m_SlowCursorAtLeast, *m_pSlowCallback, count);
    }

    void EntityStaggerUpdater::Visit(EntityList::ConstIterator& cursor, uint64_t& atLeast,
                                     EntityStaggerUpdateCallback& callback, int count)
    {
        // The entities of a list lie scattered, and a visit reads several
        // of each entity's lines: the walk loads ahead in stages, each
        // waiting on what the stage before it loaded, a visit or more ago.
        // The list node comes first (its number of visits ahead: its
        // successor's address is known once the node before it is in),
        // then the entity's first line (its type's table of parts), then
        // the parts the callback names, then what those point to. Loading
        // never changes what is visited; a visit that changes the list
        // starts the stages again from the cursor.
        constexpr int ENTITY_AHEAD = 4;
        constexpr int PARTS_AHEAD = 2;
        constexpr int LINKED_AHEAD = 1;
        constexpr int RING = 8;
        static_assert(ENTITY_AHEAD < RING && (RING & (RING - 1)) == 0);
        using Node = ListNode<Entity*>;
        const Entity* ring[RING] = {};
        // The lead steps over the list's sentinel as the cursor wraps
        // (count > 0: the list holds an entity).
        const ListLinks<Entity*>* lead = cursor.GetInternalNodePtr();
        int leadVisit = 0;
        uint64_t changes = m_Changes;
        for (int i = 0; i < count && cursor != entities.end(); ++i)
        {
            for (; leadVisit <= i + ENTITY_AHEAD && leadVisit < count; ++leadVisit)
            {
                if (lead->IsSentinel())
                {
                    lead = lead->m_pNext;
                }
                const Entity* entity = static_cast<const Node*>(lead)->m_Value;
                __builtin_prefetch(entity);
                ring[leadVisit & (RING - 1)] = entity;
                lead = lead->m_pNext;
                __builtin_prefetch(lead);
            }
            if (i + PARTS_AHEAD < leadVisit)
            {
                callback.PrefetchParts(*ring[(i + PARTS_AHEAD) & (RING - 1)]);
            }
            if (i + LINKED_AHEAD < leadVisit)
            {
                callback.PrefetchLinked(*ring[(i + LINKED_AHEAD) & (RING - 1)]);
            }
            callback.Update(*cursor);
            ++cursor;
            if (cursor == entities.end())
            {
                cursor = entities.begin();
                atLeast = 0;
            }
            if (m_Changes != changes)
            {
                changes = m_Changes;
                lead = cursor.GetInternalNodePtr();
                leadVisit = i + 1;
            }
        }
    }

    bool EntityStaggerUpdater::IsOnOrBehind(const CursorPlace& place, uint64_t order)
    {
        if (*place.atLeast >= order)
        {
            return true;
        }
        *place.atLeast = entities.GetOrder(**place.cursor);
        return *place.atLeast >= order;
    }

    void EntityStaggerUpdater::AddEntity(Entity* entity)
    {
        // Appending keeps every index, and a cursor is at the end only on an
        // empty list, which it leaves for the new entity.
        const bool wasEmpty = entities.IsEmpty();
        if (entity == nullptr || !entities.PushBack(*entity))
        {
            return;
        }
        ++m_Changes;
        if (wasEmpty)
        {
            m_SlowCursor = entities.begin();
            m_FastCursor = entities.begin();
            m_SlowCursorAtLeast = 0;
            m_FastCursorAtLeast = 0;
        }
    }

    void EntityStaggerUpdater::RemoveEntity(Entity* entity)
    {
        const uint64_t removed = entity != nullptr ? entities.GetOrder(entity) : 0;
        if (removed == 0)
        {
            return;
        }
        // A cursor before the removed entity keeps its entity; one on or
        // behind it keeps its index, which then names the entity after its
        // own, numbered higher: its bound still holds.
        const CursorPlace places[] = {{&m_SlowCursor, &m_SlowCursorAtLeast}, {&m_FastCursor, &m_FastCursorAtLeast}};
        for (const CursorPlace& place : places)
        {
            if (*place.cursor != entities.end() && IsOnOrBehind(place, removed))
            {
                ++*place.cursor;
            }
        }
        entities.Erase(*entity);
        ++m_Changes;
        for (const CursorPlace& place : places)
        {
            if (*place.cursor == entities.end())
            {
                *place.cursor = entities.begin();
                *place.atLeast = 0;
            }
        }
        if (entities.IsEmpty())
        {
            m_FastUpdateEntityCount = 0.0f;
        }
    }

    int EntityStaggerUpdater::IndexOf(const EntityList::ConstIterator& cursor) const
    {
        return entities.IsEmpty() ? -1 : entities.GetList().GetIndexOf(cursor);
    }

    EntityList::ConstIterator EntityStaggerUpdater::CursorAt(int index) const
    {
        return index >= 0 && index < entities.Size() ? entities.GetList().ConstGetIterator(index) : entities.begin();
    }

    void EntityStaggerUpdater::Write(Archive& archive)
    {
        archive.WriteInt(u"slowIndex", IndexOf(m_SlowCursor));
        archive.WriteInt(u"fastIndex", IndexOf(m_FastCursor));
        archive.WriteFloat(u"fastUpdateEntityCount", m_FastUpdateEntityCount);
    }

    // Not one key list with Write: the indices are worked out on write and
    // held back on read until the list is rebuilt.
    void EntityStaggerUpdater::Read(Archive& archive)
    {
        archive.ReadInt(u"slowIndex", slowReadIndex);
        archive.ReadInt(u"fastIndex", fastReadIndex);
        archive.ReadFloat(u"fastUpdateEntityCount", m_FastUpdateEntityCount);
        if (!Verify(std::isfinite(m_FastUpdateEntityCount)))
        {
            m_FastUpdateEntityCount = 0.0f;
        }
    }

    void EntityStaggerUpdater::PostLoad()
    {
        // An index outside the list puts the cursor on the first entity.
        Verify(slowReadIndex < entities.Size());
        Verify(fastReadIndex < entities.Size());
        m_SlowCursor = CursorAt(slowReadIndex);
        m_FastCursor = CursorAt(fastReadIndex);
        m_SlowCursorAtLeast = 0;
        m_FastCursorAtLeast = 0;
        slowReadIndex = -1;
        fastReadIndex = -1;
    }
}
