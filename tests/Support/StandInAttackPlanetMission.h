#pragma once
// Stands in for the attack-planet mission (A4): an entity of the type
// MissionAttackPlanet with the mission's shared part and the attack-planet
// side, whose own steps only count (updates) and whose finish empties its
// roster, so that the computer player's tests make, rank and release real
// missions through MissionManagement.
//
//     records.Register<StandInAttackPlanetMission, Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet);
//     records.Add<Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet, u"MissionAttackPlanet");

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar::Test
{
    class StandInAttackPlanetMission final : public Entity, public IMission, public IMissionAttackPlanet
    {
    public:
        explicit StandInAttackPlanetMission(Mission_AttackPlanetDef& def)
            : Entity(&def)
            , IMission(this, def.missionDef)
        {
        }
        ~StandInAttackPlanetMission() override = default;

        KVAR_ENTITY_ACCESSORS(IMission)
        KVAR_ENTITY_ACCESSORS(IMissionAttackPlanet)

        void UpdateMission(float) override { ++updates; }
        void StartMission() override {}
        void FinishMission() override { ClearRoster(); }

        const char16_t* GetStateName() const override { return u"StandIn"; }
        const char16_t* GetDoneAssemblyReasonName() const override { return u"None"; }
        bool IsTargetEnemy() const override { return false; }
        bool NeedsBombers() const override { return false; }
        bool NeedsScout() const override { return false; }
        bool NeedsAntiModule() const override { return false; }
        bool NeedsAntiMine() const override { return false; }
        Entity* GetRosterScout() const override { return nullptr; }
        bool IsLaunched() const override { return false; }

        int updates = 0;
    };
}
