#pragma once
// The races of the loaded entity definitions and the groups of the game's
// theme and picture systems.

#include "Game/Player/PlayerRaceCatalog.h"

namespace Kvar
{
    class GamePlayerRaceCatalog final : public PlayerRaceCatalog
    {
    public:
        void GetSelectableRaces(RaceList& races) const override;
        void GetAllRaces(RaceList& races) const override;
        const IPlayerDef* FindRace(const EntityDefName& race) const override;
        int GetThemeCount(const char16_t* themeGroupName) const override;
        int GetPictureCount(const char16_t* pictureGroupName) const override;
    };
}
