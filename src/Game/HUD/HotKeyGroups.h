#pragma once
// The user-interface hub's ten hot-key groups, as the user actions and the
// fleet code reach them: map the selection to a group, select a group, and
// let a ship that joins a fleet join the group holding that fleet. The hub
// installs its groups (HotKeyGroupSet); until then no group is mapped or
// selected.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    class HotKeyGroups
    {
    public:
        static constexpr int GROUP_COUNT = 10;

        virtual ~HotKeyGroups() = default;

        virtual void MapHotKeyGroup(int /*groupIndex*/) {}
        virtual void SelectHotKeyGroup(int /*groupIndex*/) {}
        // The ship is about to join a fleet of fleetShips: it joins the
        // first group that holds exactly those ships.
        virtual void AddEntityToControlGroup(Entity& /*ship*/, const EntityList& /*fleetShips*/) {}
        // Group n's entities in order; NULL while no group exists.
        virtual const EntityList* GetHotKeyGroup(int /*groupIndex*/) const { return nullptr; }

        // NULL while none is installed.
        static HotKeyGroups* Get();
        // The previous one is returned.
        static HotKeyGroups* Install(HotKeyGroups* groups);
    };
}
