/*
 * Turns threatened planets into star base missions for one player, holding only the pointer to
 * that player's entity; the search and the starting of missions are left to MissionTargetSearch.
 */
#include "Game/AI/StarBaseMissionManager.h"

#include "Game/AI/MissionTargetSearch.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Types/Mission_BuildStarBase.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    // Does not test the defence gate, which only Update does; without a player, out stays
    // unchanged.
    void StarBaseMissionManager::CollectTargets(EntityList& out) const
    {
        if (const IPlayer* owner = PlayerOf(m_pOwner))
        {
            MissionTargetSearch::CollectThreatenedTargets(*owner, MissionType::BuildStarBase,
                                                          &Mission_BuildStarBase::IsValidTarget, out);
        }
    }

    void StarBaseMissionManager::Update()
    {
        IPlayer* owner = PlayerOf(m_pOwner);
        if (owner == nullptr || !MissionTargetSearch::HasReachedDefenceGate(*owner))
        {
            return;
        }
        EntityList targets;
        CollectTargets(targets);
        MissionTargetSearch::StartMissions(*owner, targets, u"MissionBuildStarBase", 14.0f);
    }
}
