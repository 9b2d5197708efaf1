/*
 * Turns candidate planets into missions for a computer player. Two collecting methods differ in
 * where the candidates come from, and both end in KeepNewTargets, which filters and shuffles them;
 * StartMissions then works through such a list in the order it is given. The shuffle draws on
 * Core's deterministic stream, so when it is called is part of the simulation's result.
 */
#include "Game/AI/MissionTargetSearch.h"

#include "Engine/Core/Core.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

namespace Kvar
{
    namespace
    {
        constexpr unsigned int DEFENCE_GATE_PLANETS = 4;
        constexpr float DEFENCE_GATE_MINUTES = 30.0f;
    }

    void MissionTargetSearch::CollectNearTargets(const IPlayer& owner, const IsPlanetValid& search,
                                                 MissionType::Enum missionType, TargetTest isValidTarget,
                                                 EntityList& out)
    {
        EntityList planets;
        owner.FindPlanetsNearOwnedPlanets(planets, search, true);
        KeepNewTargets(owner, planets, missionType, isValidTarget, out);
    }

    void MissionTargetSearch::CollectThreatenedTargets(const IPlayer& owner, MissionType::Enum missionType,
                                                       TargetTest isValidTarget, EntityList& out)
    {
        EntityList planets;
        EntityList threats;
        // The threats come with the planets in the same query but play no part in the choice here.
        owner.CollectThreatenedPlanets(planets, threats);
        KeepNewTargets(owner, planets, missionType, isValidTarget, out);
    }

    void MissionTargetSearch::KeepNewTargets(const IPlayer& owner, const EntityList& candidates,
                                             MissionType::Enum missionType, TargetTest isValidTarget, EntityList& out)
    {
        const int playerIndex = owner.GetPlayerIndex();
        const MissionManagement& missions = owner.GetMissionManagement();
        for (Entity* candidate : candidates)
        {
            if (isValidTarget(playerIndex, candidate) && missions.FindMission(candidate, missionType) == nullptr &&
                owner.IsReachableFromOwnedPlanets(candidate))
            {
                out.PushBack(candidate);
            }
        }
        // This shuffles the whole of out, including entries that were in it before the call, not
        // just the targets added here.
        EntityList::Shuffle(g_Core.GetDeterministicRandomStream(), out);
    }

    void MissionTargetSearch::StartMissions(IPlayer& owner, const EntityList& targets, const char16_t* definitionName,
                                            float priority)
    {
        MissionManagement& missions = owner.GetMissionManagement();
        const EntityDefName definition(definitionName);
        for (Entity* target : targets)
        {
            // A mission that could not be created is passed over, and the remaining targets still
            // get theirs.
            if (Entity* mission = missions.CreateMission(definition, target, owner.GetPlayerIndex(), priority))
            {
                mission->GetIMissionPtr()->Start();
            }
        }
    }

    bool MissionTargetSearch::HasReachedDefenceGate(const IPlayer& owner)
    {
        return owner.HasReachedExpansionGate(DEFENCE_GATE_PLANETS, DEFENCE_GATE_MINUTES);
    }
}
