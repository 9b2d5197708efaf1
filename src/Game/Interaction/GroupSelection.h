#pragma once
// A group that keeps only the entities of the highest selection priority it
// has met: what a click, a band box or a hot key selects. The list keeps the
// order the entities came in and holds each once. It observes entities the
// galaxy owns: its holder takes released entities out (Remove).
//
// Priorities (higher wins), by the first rule that applies: orbit bodies 3;
// without an active player -1; entities of a friendly other player 1, of an
// unfriendly one 2; then by kind: squads 10, combat ships 11, civilian
// modules 5, tactical modules 8, star bases 9, module constructors 4, star
// base constructor frigates 7, colony and envoy frigates 6, anything else 0.

#include "Game/Entity/EntityList.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class GroupSelection
    {
    public:
        GroupSelection() = default;
        virtual ~GroupSelection() = default;
        GroupSelection(const GroupSelection&) = delete;
        GroupSelection& operator=(const GroupSelection&) = delete;

        static int GetPriority(const Entity* entity);
        // -1 for an empty list.
        static int GetMinPriority(const EntityList& entities);
        // A capital ship, a squad, or a frigate that is none of a cargo ship
        // carrying a cargo type, a colony or envoy frigate, a module
        // constructor or a star base constructor.
        static bool IsCombatShip(const Entity* entity);
        // The local player's index when it is one of the ten that can sit at
        // a machine (the pirates and the other special players never do) and
        // the galaxy has that player; else -1.
        static int GetActivePlayerIndex(const Galaxy* galaxy);

        const EntityList& GetEntities() const { return m_Entities; }
        // NULL when empty.
        Entity* GetFirst() const;
        bool IsEmpty() const { return m_Entities.IsEmpty(); }
        bool Contains(const Entity* entity) const;

        // limit 0 or -1: no bound; otherwise entities of priority limit and
        // above are passed by.
        void AddByPriority(Entity* entity, int limit);
        void AddIfAbsent(Entity* entity);
        // Every occurrence leaves.
        void Remove(const Entity* entity);
        void Clear();

    private:
        void Append(Entity* entity, int priority);

        EntityList m_Entities;
        // The same entities sorted by address, for membership alone (the
        // list gives the order): a band box over thousands stays linear.
        std::vector<const Entity*> m_Members;
        // Of every entity in the list; -1 while empty.
        int m_Priority = -1;
    };
}
