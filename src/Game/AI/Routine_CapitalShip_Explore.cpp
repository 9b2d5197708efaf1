/*
 * Sends a ship from one orbit body to the next, and finishes when the ship is idle in a place
 * without an untravelled wormhole. OnStart picks the first destination; each Update compares the
 * end of the route with the ship's present well and lets the ship go on, picks anew or finishes.
 * Moves go through MoveToOrbitBody, which ignores a body the route already ends at, so Update may
 * call it again and again. The routine itself stores no destination: the ship's move segments are
 * the only record of it.
 */
#include "Game/AI/Routine_CapitalShip_Explore.h"

#include "Engine/Core/Core.h"
#include "Game/AI/ExploreTargets.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Where the ship's route ends. A move to another well starts with legs
        // in the ship's own well (out to the jump point, then turning to
        // charge), whose target is that well: judged by its first leg, a ship
        // on its way out looks as if it went nowhere, and pushing the move
        // again would restart the way out for ever.
        Entity* RouteEndOrbitBodyOf(const Entity& ship)
        {
            const IMove* move = ship.GetIMovePtr();
            Entity* end = nullptr;
            if (move != nullptr)
            {
                for (const IMove::MoveSegment& segment : move->GetMoveSegments())
                {
                    // Later legs overwrite earlier ones, and legs without a target are passed
                    // over. Legs aimed at A, A and then B give the orbit body of B; with no
                    // targeted leg the result is null.
                    if (segment.m_target != nullptr)
                    {
                        end = UnitAI::CurrentOrbitBodyOf(*segment.m_target);
                    }
                }
            }
            return end;
        }
    }

    // If nothing is chosen no move is pushed, and Update then decides whether the idle ship is
    // done.
    void Routine_CapitalShip_Explore::OnStart() { MoveToOrbitBody(ChooseExploreTarget()); }

    void Routine_CapitalShip_Explore::OnFinish()
    {
        UnitAI::StopMoving(*GetOwner());
    }

    void Routine_CapitalShip_Explore::Update(float)
    {
        const Entity& ship = *GetOwner();
        Entity* here = UnitAI::CurrentOrbitBodyOf(ship);
        // Stays the target while the wormhole here is untravelled: an idle ship is then moved to
        // this body, and a route that already ends here is left alone.
        Entity* target = here;
        if (UnitAI::IsMoving(ship))
        {
            Entity* destination = RouteEndOrbitBodyOf(ship);
            if (destination != here)
            {
                // The route is kept only while its end is not covered by the player; otherwise a
                // new target is chosen below.
                if (destination != nullptr &&
                    !ExploreTargets::IsOrbitBodyCoveredByPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(&ship),
                                                                *destination, &ship))
                {
                    return;
                }
                target = ChooseExploreTarget();
            }
            else if (!HasUntravelledWormhole(here))
            {
                target = ChooseExploreTarget();
            }
        }
        else if (!HasUntravelledWormhole(here))
        {
            Finish();
            return;
        }
        MoveToOrbitBody(target);
    }

    void Routine_CapitalShip_Explore::MoveToOrbitBody(Entity* orbitBody)
    {
        IMove* move = GetOwner()->GetIMovePtr();
        // A null body means that no target was found, so a route already under way goes on.
        if (orbitBody == nullptr || move == nullptr || RouteEndOrbitBodyOf(*GetOwner()) == orbitBody)
        {
            return;
        }
        move->PushMoveToPosition(orbitBody, true, move->GetArrivalDistance(orbitBody), false, true, true);
    }

    bool Routine_CapitalShip_Explore::HasUntravelledWormhole(const Entity* orbitBody) const
    {
        const IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
        const Entity* wormhole = body != nullptr ? body->GetWormholeConnection() : nullptr;
        const IPlayer* player = OwnerPlayerOf(GetOwner());
        return wormhole != nullptr && player != nullptr &&
               player->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel) &&
               !player->HasTravelledWormHole(wormhole);
    }

    Entity* Routine_CapitalShip_Explore::ChooseExploreTarget() const
    {
        const Entity& ship = *GetOwner();
        EntityList candidates;
        ExploreTargets::CollectExploreTargets(candidates, ship, true, false);
        if (candidates.IsEmpty())
        {
            ExploreTargets::CollectExploreTargets(candidates, ship, true, true);
        }
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        // Chosen at every explore order: the list's storage is kept from one
        // choice to the next, so a choice allocates nothing once it held as
        // many targets.
        struct Candidate
        {
            float distance;
            int order;
            Entity* entity;
        };
        static std::vector<Candidate> sorted;
        sorted.clear();
        sorted.reserve(size_t(candidates.Size()));
        for (Entity* candidate : candidates)
        {
            sorted.push_back({GetEntityDistance(ship, *candidate, true), int(sorted.size()), candidate});
        }
        // Nearest first, ties in the candidates' order: a stable sort would
        // take a buffer from the heap at each choice.
        std::sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
            // Distances 300, 120, 300 come out as 120, the first 300, the second 300. Without the
            // second key std::sort may leave equal distances either way round, and the choices
            // below depend on the sequence.
            return a.distance < b.distance || (!(b.distance < a.distance) && a.order < b.order);
        });
        const IPlayer* player = OwnerPlayerOf(&ship);
        const IMove* move = ship.GetIMovePtr();
        Entity* choice = nullptr;
        // Below 0, so that a candidate without information, which counts as 0, can still be
        // chosen.
        float longest = -1.0f;
        for (const Candidate& sortedCandidate : sorted)
        {
            Entity* candidate = sortedCandidate.entity;
            if (HasUntravelledWormhole(candidate))
            {
                choice = candidate;
                continue;
            }
            if (move == nullptr || move->GetCanMoveToStatus(candidate, false, true) != 0)
            {
                continue;
            }
            IOrbitBody* body = candidate->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info =
                player != nullptr ? body->GetPlayerOrbitBodyInfo(player->GetPlayerIndex()) : nullptr;
            const float sinceDetected = info != nullptr ? info->GetTimeSinceDetected() : 0.0f;
            // Strictly greater, so a tie goes to the nearer body: times of 40, 90 and 90 give the
            // second.
            if (sinceDetected > longest)
            {
                longest = sinceDetected;
                choice = candidate;
            }
        }
        if (choice == nullptr)
        {
            const int count = candidates.Size();
            // The product is cut to a whole index, so 0.6 with 4 candidates gives 2. The minimum
            // keeps a product that reaches the count from indexing past the end.
            const int index = std::min(int(g_Core.GetDeterministicRandomStream().NextUnit() * float(count)), count - 1);
            choice = sorted[size_t(index)].entity;
        }
        // The ship's own well offers no trip unless its wormhole is untravelled, so it counts as
        // no choice.
        if (choice == UnitAI::CurrentOrbitBodyOf(ship) && !HasUntravelledWormhole(choice))
        {
            return nullptr;
        }
        return choice;
    }
}
