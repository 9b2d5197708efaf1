#pragma once
// Keeps an idle squad in formation: the leader (the squad's first fighter)
// holds its launch slot by the carrier, each wingman its formation slot by
// the leader. Done whenever the fighter stops; the routine set starts it
// again.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class FighterFormUpRoutine final : public Routine
    {
    public:
        static constexpr float RESTING_LEADER_SPEED = 1.0f;
        static constexpr float LEADER_SLOT_TOLERANCES = 10.0f;

        explicit FighterFormUpRoutine(Entity* owner) : Routine(owner) {}

        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

    private:
        void FormUpStep();
    };
}
