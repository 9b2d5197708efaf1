#pragma once
// What fleets and formations share: each lists its ships, takes them out one
// by one through its own removal, and lets go of its entity once the last
// ship has left; a group released before that lets its ships go.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    namespace ShipGroups
    {
        // The emptied group entity is queued for release by its galaxy.
        void ReleaseGroup(Entity& group);
        // A fleet or formation being released lets every ship go, so that
        // none points at it once it is destroyed (a group released with its
        // ships still in it: the game's release, a script, a shut-down).
        // Nothing for any other entity.
        void LetShipsGoOfReleasedGroup(Entity& group);

        // Every ship leaves through the group's RemoveShip; a member that does
        // not point back is dropped from the list anyway, so the loop ends.
        template <class Group>
        void RemoveAllShips(Group& group, EntityList& ships, bool releaseWhenEmpty)
        {
            while (!ships.IsEmpty())
            {
                const int before = ships.Size();
                group.RemoveShip(*ships.Begin(), releaseWhenEmpty);
                if (ships.Size() == before)
                {
                    ships.PopFront();
                }
            }
        }
    }
}
