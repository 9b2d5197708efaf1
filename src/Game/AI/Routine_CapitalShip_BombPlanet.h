#pragma once
// Bombs the planet that is the bomber's target. State -1 idle, 0 waiting to
// reach the planet's well, 1 (units of a computer player that commands them)
// moving to a bombing position away from the planet's defences, 2 moving
// into bombing range, 3 in range and bombing. The position search spreads
// ships around the planet by entity ID (even IDs turn one way, odd the
// other), evaluates at most 10 candidates and reruns at most every 3 game
// seconds; the turn it makes never exceeds 10 degrees.

#include "Game/AI/Routine.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Entity;

    class Routine_CapitalShip_BombPlanet final : public Routine
    {
    public:
        static constexpr float REFRESH_SECONDS = 3.0f;
        static constexpr float POSITION_STEP = 0.62831855f;
        static constexpr float MAX_TURN = 0.17453294f;
        static constexpr float FACING_ANGLE = 0.2617994f;

        explicit Routine_CapitalShip_BombPlanet(Entity* owner) : Routine(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) const override;
        uint32_t GetCheckSum() const override;
        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        int GetState() const { return m_State; }
        GalaxyPosition ChooseBombingPosition() const;
        // The summed damage per second of the defences whose reach the way
        // from the position to the planet crosses.
        float GetDefenceThreat(const GalaxyPosition& position) const;

    private:
        Entity* Target() const;
        void MoveIntoBombingRange();
        void MoveToBombingPosition(const GalaxyPosition& position);

        int m_State = -1;
        float m_lastRefreshTime = 0.0f;
    };
}
