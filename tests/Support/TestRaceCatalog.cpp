/*
 * Serves race look-ups from two parallel lists, where index i in m_Names names the race at index i
 * in m_Races. Adding a race also enters its theme and picture groups in one shared count map,
 * which tests may edit directly. The selectable list is worked out afresh on each request, so
 * later changes to a race show up in it.
 */
#include "Support/TestRaceCatalog.h"

#include <algorithm>

namespace Kvar::Test
{
    // m_pPrevious is the last member, so the others are already built when Install makes this
    // object the catalog.
    TestRaceCatalog::TestRaceCatalog(int themeCount, int pictureCount)
        : m_ThemeCount(themeCount)
        , m_PictureCount(pictureCount)
        , m_pPrevious(PlayerRaceCatalog::Install(this))
    {
        AddRace(u"RaceA", 2);
        AddRace(u"RaceB", 1);
    }

    // Puts back the catalog found at construction, so nested instances must end in the reverse
    // order of their creation.
    TestRaceCatalog::~TestRaceCatalog() { PlayerRaceCatalog::Install(m_pPrevious); }

    // The returned reference stays valid as more races are added, so a test can go on changing the
    // race through it.
    IPlayerDef& TestRaceCatalog::AddRace(const char16_t* name, unsigned priority, bool isSelectable)
    {
        IPlayerDef* race = &m_Races.emplace_back();
        race->raceNameStringID = name;
        race->isSelectable = isSelectable;
        race->selectablePriorty = priority;
        const std::u16string themes = std::u16string(name) + u"Themes";
        const std::u16string pictures = std::u16string(name) + u"Pictures";
        race->playerThemeGroupName = themes.c_str();
        race->playerPictureGroupName = pictures.c_str();
        groupCounts[themes] = m_ThemeCount;
        groupCounts[pictures] = m_PictureCount;
        m_Names.emplace_back(name);
        return *race;
    }

    void TestRaceCatalog::GetSelectableRaces(RaceList& races) const
    {
        std::vector<size_t> sorted;
        for (size_t i = 0; i < m_Races.size(); ++i)
        {
            if (m_Races[i].isSelectable)
            {
                sorted.push_back(i);
            }
        }
        // Highest priority first, and equal priorities keep the order they were added in: A (2), B
        // (1), C (2) gives A, C, B.
        std::stable_sort(sorted.begin(), sorted.end(), [this](size_t a, size_t b) {
            return m_Races[a].selectablePriorty > m_Races[b].selectablePriorty;
        });
        races.Clear();
        for (size_t i : sorted)
        {
            races.Add(EntityDefName(m_Names[i].c_str()));
        }
    }

    // Unselectable races are found too. If a name was added twice, the first one wins.
    const IPlayerDef* TestRaceCatalog::FindRace(const EntityDefName& race) const
    {
        for (size_t i = 0; i < m_Races.size(); ++i)
        {
            if (m_Names[i] == race.GetText())
            {
                return &m_Races[i];
            }
        }
        return nullptr;
    }

    // A missing group gives -1, which differs from a group present with 0 entries.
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
