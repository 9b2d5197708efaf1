/*
 * Keeps the number of a player's explore missions within a small range that follows the owned
 * planets. Each update counts the missions once and then either finishes some or starts some,
 * never both.
 */
#include "Game/AI/ExploreMissionManager.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int FEWEST_EXPLORE_MISSIONS = 2;
        constexpr int MOST_EXPLORE_MISSIONS = 3;
    }

    void ExploreMissionManager::Update()
    {
        IPlayer* owner = PlayerOf(m_pOwner);
        if (owner == nullptr)
        {
            return;
        }
        MissionManagement& missions = owner->GetMissionManagement();
        // No planets or one still gives 2 missions, and seven give 3.
        const int wanted = std::clamp(owner->GetOwnedPlanets().Size(), FEWEST_EXPLORE_MISSIONS, MOST_EXPLORE_MISSIONS);
        EntityList existing;
        missions.CollectMissions(existing, MissionType::Explore);
        // With 5 missions and 3 wanted, the surplus of 2 finishes the first two and the third pass
        // breaks. With 1 mission and 3 wanted it is -2, so the loop breaks at once and two
        // missions are started below.
        int surplus = existing.Size() - wanted;
        for (Entity* mission : existing)
        {
            if (surplus-- <= 0)
            {
                break;
            }
            mission->GetIMissionPtr()->Finish();
        }
        for (int count = existing.Size(); count < wanted; ++count)
        {
            missions.StartExploreMission();
        }
    }
}
