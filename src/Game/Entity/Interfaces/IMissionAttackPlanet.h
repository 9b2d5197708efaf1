#pragma once
// The attack-planet mission's own side, as the other missions and the
// recruitment rule ask it: whether the roster is complete, whether the
// creator fixed the target, the attack type, and what the assembled fleet
// still lacks.

#include "Game/Entity/Support/AIAttackType.h"

namespace Kvar
{
    class Entity;

    class IMissionAttackPlanet
    {
    public:
        IMissionAttackPlanet() = default;
        virtual ~IMissionAttackPlanet() = default;
        IMissionAttackPlanet(const IMissionAttackPlanet&) = delete;
        IMissionAttackPlanet& operator=(const IMissionAttackPlanet&) = delete;

        virtual const char16_t* GetStateName() const = 0;
        virtual const char16_t* GetDoneAssemblyReasonName() const = 0;
        virtual bool IsTargetEnemy() const = 0;
        virtual bool NeedsBombers() const = 0;
        virtual bool NeedsScout() const = 0;
        virtual bool NeedsAntiModule() const = 0;
        virtual bool NeedsAntiMine() const = 0;
        virtual Entity* GetRosterScout() const = 0;
        virtual bool IsLaunched() const = 0;

        bool IsRosterComplete() const { return m_IsRosterComplete; }
        void SetRosterComplete(bool complete) { m_IsRosterComplete = complete; }
        bool IsTargetFixed() const { return m_IsTargetFixed; }
        void SetTargetFixed(bool fixed) { m_IsTargetFixed = fixed; }
        AIAttackType::Enum GetAttackType() const { return m_attackType; }
        void SetAttackType(AIAttackType::Enum type) { m_attackType = type; }
        // An ally request serves another player's call.
        bool IsAllyRequest() const
        {
            return m_attackType == AIAttackType::AllyRequestAttackPlanet ||
                   m_attackType == AIAttackType::AllyRequestDefendPlanet;
        }

    protected:
        bool m_IsRosterComplete = false;
        bool m_IsTargetFixed = false;
        AIAttackType::Enum m_attackType = AIAttackType::Invalid;
    };
}
