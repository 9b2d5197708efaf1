/*
 * Turns colonisable planets into colonize missions for one player. Update fills a fresh list
 * through CollectTargets, then passes it to the shared mission search to start them. The mission's
 * own validity check serves directly as the search's filter, so its parameter order must stay
 * player index first, then target.
 */
#include "Game/AI/ColonizeMissionManager.h"

#include "Game/AI/MissionTargetSearch.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Types/Mission_Colonize.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void ColonizeMissionManager::CollectTargets(EntityList& out) const
    {
        if (const IPlayer* owner = PlayerOf(m_pOwner))
        {
            MissionTargetSearch::CollectNearTargets(*owner, IsPlanetColonizeable(owner->GetPlayerIndex()),
                                                    MissionType::Colonize, &Mission_Colonize::IsValidTarget, out);
        }
    }

    void ColonizeMissionManager::Update()
    {
        IPlayer* owner = PlayerOf(m_pOwner);
        if (owner == nullptr)
        {
            return;
        }
        EntityList targets;
        CollectTargets(targets);
        MissionTargetSearch::StartMissions(*owner, targets, u"MissionColonize", 15.0f);
    }
}
