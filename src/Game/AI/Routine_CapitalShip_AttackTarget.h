#pragma once
// Pursues the attacker's current target and turns the ship to fire on it;
// the weapons fire from the attacker's own step. A target that moves away is
// overtaken through a point half the attack range short of it, on the ship's
// side; one that holds still is approached to the full range, a moving one to
// 0.9 of it. An automatic order with the automatic range None never moves the
// ship.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class Routine_CapitalShip_AttackTarget final : public Routine
    {
    public:
        explicit Routine_CapitalShip_AttackTarget(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        // In range after the push (nothing is pushed for an automatic order
        // whose range is None).
        bool MoveIntoRange(Entity& target, bool fleeing);
        bool IsTargetMovingAway(const Entity& target) const;

    private:
        void FaceTarget(Entity& target);
    };
}
