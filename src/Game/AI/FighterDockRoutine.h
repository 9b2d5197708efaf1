#pragma once
// Brings a fighter back into its carrier: stage 0 approaches a point in
// front of its hangar point, stage 1 flies into it and docks. A carrier
// faster than 250 makes the approach count as done at once; a fighter
// without a carrier, or already docked, finishes at once.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;
    class GalaxyPosition;

    class FighterDockRoutine final : public Routine
    {
    public:
        static constexpr float FAST_CARRIER_SPEED = 250.0f;

        explicit FighterDockRoutine(Entity* owner) : Routine(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) const override;
        uint32_t GetCheckSum() const override;
        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        int GetState() const { return m_state; }

    private:
        bool ApproachDockPoint();
        bool FinalDock();
        void MoveTo(Entity& carrier, const GalaxyPosition& point);

        int m_state = -1;
    };
}
