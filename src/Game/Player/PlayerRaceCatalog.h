#pragma once
// Where a setup finds the races it may give a slot and the size of a race's
// colour-theme and picture groups. The game's catalog reads the loaded
// player definitions and theme and picture systems (GamePlayerRaceCatalog);
// tests install their own.

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class IPlayerDef;

    class PlayerRaceCatalog
    {
    public:
        static constexpr int MAX_SELECTABLE_RACES = 64;
        using RaceList = FixedVector<EntityDefName, MAX_SELECTABLE_RACES>;

        virtual ~PlayerRaceCatalog() = default;

        // The selectable races, the highest selectablePriorty first (a stable
        // order among equals).
        virtual void GetSelectableRaces(RaceList& races) const = 0;
        // Every race, selectable or not, in the order the definitions
        // loaded; a catalog that knows only the selectable ones lists those.
        virtual void GetAllRaces(RaceList& races) const { GetSelectableRaces(races); }
        // NULL for a name that is no race.
        virtual const IPlayerDef* FindRace(const EntityDefName& race) const = 0;
        // The entries of the named group; -1 when there is no such group.
        virtual int GetThemeCount(const char16_t* themeGroupName) const = 0;
        virtual int GetPictureCount(const char16_t* pictureGroupName) const = 0;

        // The installed catalog: the game's unless another was installed.
        static const PlayerRaceCatalog& Get();
        // Returns the one it replaces; NULL goes back to the game's.
        static const PlayerRaceCatalog* Install(const PlayerRaceCatalog* catalog);
    };
}
