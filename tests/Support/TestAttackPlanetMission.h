#pragma once
// Stands in for the attack-planet mission (Mission_AttackPlanet) where a
// test isolates the mission list or the recruitment rule from the real
// mission's own answers: the game's mission parts with the attack side
// answered from public fields, every start, update,
// finish and roster change counted, and the update able to finish the
// mission (finishOnUpdate) and to note its entity ID in a shared log.
// HasRoster answers isRosterComplete, as the real mission does. Saved and
// summed as IMission; the sync line is "Mission_AttackPlanet:<sum>".
//
//     MissionGame m{MissionGame::AttackClass::StandIn};
//     TestAttackPlanetMission& attack = m.StandInAttack(0, &planet, AIAttackType::AttackPlanet, 10.0f);

#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Types/MissionEntity.h"

#include <vector>

namespace Kvar
{
    class Mission_AttackPlanetDef;
}

namespace Kvar::Test
{
    class TestAttackPlanetMission final : public MissionEntity, public IMissionAttackPlanet
    {
    public:
        explicit TestAttackPlanetMission(Mission_AttackPlanetDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionAttackPlanet)

        const char16_t* GetStateName() const override { return u"AssembleForLaunch"; }
        const char16_t* GetDoneAssemblyReasonName() const override { return u"Invalid"; }
        bool IsTargetEnemy() const override { return false; }
        bool NeedsBombers() const override { return needsBombers; }
        bool NeedsScout() const override { return needsScout; }
        bool NeedsAntiModule() const override { return needsAntiModule; }
        bool NeedsAntiMine() const override { return needsAntiMine; }
        Entity* GetRosterScout() const override { return nullptr; }
        bool IsLaunched() const override { return false; }

        bool HasRoster() const override { return IsRosterComplete(); }
        void OnRosterChanged() override { ++rosterChanges; }
        void UpdateMission(float dt) override;
        void StartMission() override { ++starts; }
        void FinishMission() override;

        bool needsBombers = false;
        bool needsScout = false;
        bool needsAntiModule = false;
        bool needsAntiMine = false;
        bool finishOnUpdate = false;
        std::vector<int>* updateLog = nullptr;
        int starts = 0;
        int updates = 0;
        int finishes = 0;
        int rosterChanges = 0;
    };
}
