/*
 * Gives a computer player's threatened planets their mine-laying missions: Update passes the gate
 * and research tests, gathers targets through the shared search, and hands them one by one to the
 * player's mission management.
 */
#include "Game/AI/MinesMissionManager.h"

#include "Game/AI/MissionTargetSearch.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Types/Mission_BuildMines.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

namespace Kvar
{
    void MinesMissionManager::CollectTargets(EntityList& out) const
    {
        // Without a player behind the owner, out is left as it was.
        if (const IPlayer* owner = PlayerOf(m_pOwner))
        {
            MissionTargetSearch::CollectThreatenedTargets(*owner, MissionType::BuildMines,
                                                          &Mission_BuildMines::IsValidTarget, out);
        }
    }

    void MinesMissionManager::Update()
    {
        IPlayer* owner = PlayerOf(m_pOwner);
        // The null test comes first because the two others dereference the player.
        if (owner == nullptr || !MissionTargetSearch::HasReachedDefenceGate(*owner) ||
            !owner->GetBuildAI().GetResearchAI().HasMineResearch())
        {
            return;
        }
        EntityList targets;
        CollectTargets(targets);
        for (Entity* target : targets)
        {
            owner->GetMissionManagement().StartBuildMinesMission(target);
        }
    }
}
