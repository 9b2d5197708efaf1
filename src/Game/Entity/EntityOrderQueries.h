#pragma once
// What the entity ordering and the search for the nearest focusable entity
// read of the user interface: an entity's selection category and whether it
// may take the focus. The game installs its answers; the neutral ones here
// serve until then. Everything else the order reads (the local player,
// friendliness, detection and owner-change times, experience, mobility)
// comes from the players, planets and ships themselves (EntitySortOrder.cpp).

namespace Kvar
{
    class Entity;

    class EntityOrderQueries
    {
    public:
        EntityOrderQueries() = default;
        virtual ~EntityOrderQueries() = default;
        EntityOrderQueries(const EntityOrderQueries&) = delete;
        EntityOrderQueries& operator=(const EntityOrderQueries&) = delete;

        // 0 to 11, or -1: the selection priority (GroupSelection). Without
        // the user interface's camera control installed: -1 for every entity.
        virtual int GetSelectionCategory(const Entity& entity) const;
        // Without the user interface's camera control installed every entity
        // may take the focus.
        virtual bool IsFocusableEntity(const Entity& entity) const;

        // The installed answers, or the neutral ones.
        static const EntityOrderQueries& Get();
        // Returns the answers it replaces; NULL puts the neutral ones back.
        static EntityOrderQueries* Install(EntityOrderQueries* queries);
    };
}
