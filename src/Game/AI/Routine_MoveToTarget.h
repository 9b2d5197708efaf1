#pragma once
// The move orders (to a target with a tolerance, to an arbitrary place,
// forced jumps, leaving the well, retreats): the order queue has already
// pushed the move, so the routine only waits until the move queue is empty.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class Routine_MoveToTarget final : public Routine
    {
    public:
        explicit Routine_MoveToTarget(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override {}
        void OnFinish() override {}
    };
}
