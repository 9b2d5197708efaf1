#pragma once
// Flies a fighter along with its squad's move: to the squad's destination
// plus the fighter's formation offset, passing through when the squad
// passes through. Done once there (within its radius) or without a squad
// move.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class FighterMoveRoutine final : public Routine
    {
    public:
        explicit FighterMoveRoutine(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;
    };
}
