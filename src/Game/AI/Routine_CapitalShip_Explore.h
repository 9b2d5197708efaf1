#pragma once
// Visits the orbit bodies its player has not seen for the longest time,
// passing through wormholes the player has not yet travelled. Among the
// reachable candidates, nearest first, the one undetected longest wins; when
// none qualifies one is drawn from Core's deterministic stream, so every
// machine picks the same body.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class Routine_CapitalShip_Explore final : public Routine
    {
    public:
        explicit Routine_CapitalShip_Explore(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        Entity* ChooseExploreTarget() const;
        bool HasUntravelledWormhole(const Entity* orbitBody) const;

    private:
        void MoveToOrbitBody(Entity* orbitBody);
    };
}
