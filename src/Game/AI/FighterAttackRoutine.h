#pragma once
// A fighter's (or a fighter-like unit's) attack: against ships it approaches
// (state 0) and makes attack runs (1) out to the edge of its range; against
// fighters it chases behind the target (2) and breaks away past it (3). The
// family follows the target's kind each step. The chase and the break draw
// their offsets from Core's deterministic stream. An automatic order with the
// automatic range None only turns the unit to face its target.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;

    class FighterAttackRoutine final : public Routine
    {
    public:
        enum State
        {
            Idle = -1,
            Approach = 0,
            AttackRun = 1,
            DogfightChase = 2,
            DogfightBreak = 3,
        };
        static constexpr float CHASE_ANGLE = 360.0f;
        static constexpr float BREAK_ANGLE = 0.17453294f;

        explicit FighterAttackRoutine(Entity* owner) : Routine(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) const override;
        uint32_t GetCheckSum() const override;
        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        int GetState() const { return m_state; }

        // The distance the unit covers while it brakes from its speed at its
        // linear acceleration; 0 for a unit that cannot accelerate.
        static float GetApproachDistance(const Entity& unit);

    private:
        void Step(Entity& target);

        int m_state = Idle;
    };
}
