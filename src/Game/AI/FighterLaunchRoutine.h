#pragma once
// Takes a docked fighter out of its carrier: it leaves its hangar point with
// the carrier's velocity and flies to its launch slot, and is done once it
// stops there (or has no squad or carrier).

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class FighterLaunchRoutine final : public Routine
    {
    public:
        explicit FighterLaunchRoutine(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        bool IsLaunchDone() const;

    private:
        void LaunchStep();
    };
}
