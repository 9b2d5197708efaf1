/*
 * Answers questions about races from the entity manifest, and about themes and pictures from their
 * group systems. Nothing is cached: each call reads the global systems again, and a system that
 * does not exist yields an empty list, null or -1 instead of a failure. The race lists carry
 * definition names, which FindRace turns back into the race's data.
 */
#include "Game/Player/GamePlayerRaceCatalog.h"

#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    namespace
    {
        // The type is tested before the cast because static_cast checks nothing; other entity
        // types and null give null.
        const IPlayerDef* RaceOf(const EntityDef* def)
        {
            return def != nullptr && def->type == EntityType::Player ? &static_cast<const PlayerDef*>(def)->playerDef
                                                                    : nullptr;
        }

        // Returns -1 for an absent system or unknown group, which keeps that case apart from a
        // group with zero members.
        template <class System>
        int GroupCount(const System* system, const char16_t* groupName)
        {
            const int index = system != nullptr ? system->FindGroupIndex(groupName) : -1;
            return index != -1 ? system->GetGroup(index)->GetCount() : -1;
        }
    }

    void GamePlayerRaceCatalog::GetSelectableRaces(RaceList& races) const
    {
        races.Clear();
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        unsigned int priorities[MAX_SELECTABLE_RACES];
        for (int i = 0; i < g_EntitySystem->GetManifestCount(); ++i)
        {
            const EntityDef* def = g_EntitySystem->GetManifest(i).def;
            const IPlayerDef* race = RaceOf(def);
            if (race == nullptr || !race->isSelectable || races.IsFull())
            {
                continue;
            }
            // Placed after every race of at least its priority: the sort is stable.
            int at = races.Size();
            // The list grows first so the shift below has a free slot at its end. With priorities
            // 5 and 3 in place, a new 5 moves the 3 down and lands at index 1, giving 5, 5, 3.
            races.AddEmpty();
            while (at > 0 && priorities[at - 1] < race->selectablePriorty)
            {
                races[at] = races[at - 1];
                priorities[at] = priorities[at - 1];
                --at;
            }
            races[at] = def->name;
            priorities[at] = race->selectablePriorty;
        }
    }

    void GamePlayerRaceCatalog::GetAllRaces(RaceList& races) const
    {
        races.Clear();
        for (int i = 0; g_EntitySystem != nullptr && i < g_EntitySystem->GetManifestCount() && !races.IsFull(); ++i)
        {
            const EntityDef* def = g_EntitySystem->GetManifest(i).def;
            if (RaceOf(def) != nullptr)
            {
                races.Add(def->name);
            }
        }
    }

    const IPlayerDef* GamePlayerRaceCatalog::FindRace(const EntityDefName& race) const
    {
        return g_EntitySystem != nullptr && race.IsValid() ? RaceOf(g_EntitySystem->GetDef(race)) : nullptr;
    }

    int GamePlayerRaceCatalog::GetThemeCount(const char16_t* themeGroupName) const
    {
        return GroupCount(PlayerThemeSystem::GetGameSystem(), themeGroupName);
    }

    int GamePlayerRaceCatalog::GetPictureCount(const char16_t* pictureGroupName) const
    {
        return GroupCount(PlayerPictureSystem::GetGameSystem(), pictureGroupName);
    }
}
