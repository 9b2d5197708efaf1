#pragma once
// Uses the ability named by the first order: at its target entity, at a
// place in a gravity well (a star base), or at once. The ship moves into the
// ability's range first and turns to the target when the ability needs it.
// A channelling ability keeps the routine running until the channelling
// ends. An order naming an ability the unit does not hold finishes at once.

#include "Game/AI/Routine.h"

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class IAbility;

    class Routine_CapitalShip_UseTargetAbility final : public Routine
    {
    public:
        static constexpr float FACING_ANGLE = 0.17453294f;

        explicit Routine_CapitalShip_UseTargetAbility(Entity* owner) : Routine(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) const override;
        uint32_t GetCheckSum() const override;
        void Update(float dt) override;
        void OnStart() override;
        void OnFinish() override;

        bool HasUsedAbility() const { return m_usedAbility; }

    private:
        IAbility* FindOrderAbility() const;
        void TryUseAbility(bool starting);
        void UseAtTargetEntity(IAbility& ability, bool starting);
        void UseAtLocation(IAbility& ability, bool starting);
        bool IsFacingTarget(const Entity* target) const;
        void MoveIntoAbilityRange(const IAbility& ability, Entity* target);
        void UseAbilityNow(IAbility& ability);
        void TurnTowards(const GalaxyPosition& position);

        bool m_usedAbility = false;
    };
}
