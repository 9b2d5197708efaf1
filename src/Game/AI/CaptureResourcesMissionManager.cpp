/*
 * Turns planets with capturable resources into capture missions for one player. Update gathers the
 * targets into a fresh list through CollectTargets and hands that list to the shared mission
 * search, which starts the missions; without an owning player neither method does anything.
 */
#include "Game/AI/CaptureResourcesMissionManager.h"

#include "Game/AI/MissionTargetSearch.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Types/Mission_CaptureResources.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // Swaps the arguments: the search calls its filter with the player index first, while the
        // mission's own check takes the target first.
        bool IsCaptureTarget(int playerIndex, const Entity* target)
        {
            return Mission_CaptureResources::IsValidTarget(target, playerIndex);
        }
    }

    void CaptureResourcesMissionManager::CollectTargets(EntityList& out) const
    {
        if (const IPlayer* owner = PlayerOf(m_pOwner))
        {
            MissionTargetSearch::CollectNearTargets(*owner, IsPlanetResourceCaptureable(owner->GetPlayerIndex()),
                                                    MissionType::CaptureResources, IsCaptureTarget, out);
        }
    }

    void CaptureResourcesMissionManager::Update()
    {
        IPlayer* owner = PlayerOf(m_pOwner);
        if (owner == nullptr)
        {
            return;
        }
        EntityList targets;
        CollectTargets(targets);
        MissionTargetSearch::StartMissions(*owner, targets, u"MissionCaptureResources", 15.0f);
    }
}
