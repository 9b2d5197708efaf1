#include "Support/TestRaceCatalog.h"

#include <algorithm>

namespace Kvar::Test
{
    TestRaceCatalog::TestRaceCatalog(int themeCount, int pictureCount)
        : m_ThemeCount(themeCount)
        , m_PictureCount(pictureCount)
        , m_pPrevious(PlayerRaceCatalog::Install(this))
    {
        AddRace(u"RaceA", 2);
        AddRace(u"RaceB", 1);
    }

    TestRaceCatalog::~TestRaceCatalog() { PlayerRaceCatalog::Install(m_pPrevious); }

    IPlayerDef& TestRaceCatalog::AddRace(const char16_t* name, unsigned priority, bool isSelectable)
    {
        auto race = std::make_unique<IPlayerDef>();
        race->raceNameStringID = name;
        race->isSelectable = isSelectable;
        race->selectablePriorty = priority;
        const std::u16string themes = std::u16string(name) + u"Themes";
        const std::u16string pictures = std::u16string(name) + u"Pictures";
        race->playerThemeGroupName = themes.c_str();
        race->playerPictureGroupName = pictures.c_str();
        groupCounts[themes] = m_ThemeCount;
        groupCounts[pictures] = m_PictureCount;
        m_Races.emplace_back(name, std::move(race));
        return *m_Races.back().second;
    }

    void TestRaceCatalog::GetSelectableRaces(RaceList& races) const
    {
        std::vector<const std::pair<std::u16string, std::unique_ptr<IPlayerDef>>*> sorted;
        for (const auto& race : m_Races)
        {
            if (race.second->isSelectable)
            {
                sorted.push_back(&race);
            }
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
            return a->second->selectablePriorty > b->second->selectablePriorty;
        });
        races.Clear();
        for (const auto* race : sorted)
        {
            races.Add(EntityDefName(race->first.c_str()));
        }
    }

    const IPlayerDef* TestRaceCatalog::FindRace(const EntityDefName& race) const
    {
        for (const auto& entry : m_Races)
        {
            if (entry.first == race.GetText())
            {
                return entry.second.get();
            }
        }
        return nullptr;
    }

    int TestRaceCatalog::GetThemeCount(const char16_t* themeGroupName) const
    {
        const auto found = groupCounts.find(themeGroupName);
        return found != groupCounts.end() ? found->second : -1;
    }

    int TestRaceCatalog::GetPictureCount(const char16_t* pictureGroupName) const
    {
        return GetThemeCount(pictureGroupName);
    }
}
