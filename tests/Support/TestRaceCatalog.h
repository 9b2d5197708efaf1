#pragma once
// Races for setup tests, installed as the race catalog while it lives:
// "RaceA" (priority 2) and "RaceB" (priority 1) by default, each with a
// theme group and a picture group of themeCount and pictureCount entries.
// Tests add races, make one unselectable or drop a group (count -1).

#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/PlayerRaceCatalog.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestRaceCatalog final : public PlayerRaceCatalog
    {
    public:
        explicit TestRaceCatalog(int themeCount = 20, int pictureCount = 20);
        ~TestRaceCatalog() override;
        TestRaceCatalog(const TestRaceCatalog&) = delete;
        TestRaceCatalog& operator=(const TestRaceCatalog&) = delete;

        // Its theme group is "<name>Themes", its picture group "<name>Pictures".
        IPlayerDef& AddRace(const char16_t* name, unsigned priority, bool isSelectable = true);

        void GetSelectableRaces(RaceList& races) const override;
        const IPlayerDef* FindRace(const EntityDefName& race) const override;
        int GetThemeCount(const char16_t* themeGroupName) const override;
        int GetPictureCount(const char16_t* pictureGroupName) const override;

        std::map<std::u16string, int> groupCounts;

    private:
        int m_ThemeCount;
        int m_PictureCount;
        // By value in a deque: the races stay where they are as others are added.
        std::vector<std::u16string> m_Names;
        struct Race final : IPlayerDef
        {
        };
        std::deque<Race> m_Races;
        const PlayerRaceCatalog* m_pPrevious;
    };
}
