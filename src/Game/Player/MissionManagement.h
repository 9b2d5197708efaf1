#pragma once
// A computer player's missions: it makes them, runs them once per AI step in
// priority order, and finishes and releases them.
//
// Update sorts the list (stable, IMission::IsBefore), then walks it: a done
// mission is removed, any other is updated, and one that finished in its
// update is removed in the same pass. Removing finishes a mission that is
// still running (a done one is not finished again), resets its owner, source,
// priority and target, and releases its entity through the galaxy.
//
// Saved: "Missions", a sub-object holding the list as "numEntities" and one
// ID per mission. IDs that resolve to no entity are reported by the loader
// and dropped by PostLoad.
//
// One per player, held by PlayerAI. IMission (Game/Entity/Interfaces) holds
// the roster, the missions' order and the recruitment rule. The mission
// classes Mission_* (Game/Entity/Types) derive from MissionEntity; the
// single-unit steps are in Game/AI/SingleUnitMission (with the common heads
// of the colonize/capture and star base/mines updates); each kind's target
// test is a static IsValidTarget of its class. The five mission-target
// managers (Game/AI/*MissionManager, members of PlayerAI, stateless but for
// their owner) share MissionTargetSearch: filter by the kind's target test,
// one mission per target, reachable, shuffled on Core's deterministic stream.
// A manager may be built apart with the same owner in tests: it acts on the
// player's own MissionManagement.
//
// One step of PlayerAI::Update walks the owned planets for threats (a ring
// search from each) once: PlayerAIThreats (Game/Player, owned by PlayerAI,
// opened for the step and emptied when it ends, as every record kept for a
// step is through StepKept) records the walk at the first question, and the
// star base and mine managers (CollectThreatenedPlanets) and the build AI's
// defence (BuildPlanetModulesAI::IsPlanetThreatened, through
// PlayerAI::IsPlanetThreatened) answer from it; outside a step they walk
// afresh. Nothing in a step changes what the walk reads before its last asker
// (the diplomacy AI, which can change alliances, runs after the build AI).
//
// After a load, Galaxy::PostLoadEntities runs IMission::PostLoad and
// PlayerAI::PostLoad (which runs PostLoad here).
//
// Mission_AttackPlanet holds its staging and movement; its static
// SendGroupToTarget/MoveShipToTarget also move the raid's roster.
// ChooseStagingPoints asks the fallback near the owner's planets
// (PickStagingPointNearOwnedPlanets, four FindClosestOwnedPlanet tries) once
// per call, at the first position that needs it: it depends on the target and
// the player only. It counts the roster's members at each position first, and
// its walk over a position's owned ships ends once it has met them all: a
// ship there on the roster is a member whose body is that position, and a
// member it cannot meet (lost to another player) only keeps the walk going to
// the list's end.
//
// Tests: tests/Support/TestAttackPlanetMission remains only for the
// mission-list and recruitment-rule tests
// (MissionGame{AttackClass::StandIn}). tests/Support/MissionRecords registers
// the mission classes, Fleet and Formation under their fixed names, for
// MissionGame and the bench scene alike. MissionGame::HearTaunts makes the
// computer players' taunts reach TestWorld::chatPlayerMessages;
// MissionGame::FactoryModule gives a planet a frigate factory;
// MissionGame::AddCapitalShipRecords (passed as the game's extra records)
// registers the capital ship class and a record "CapitalA". The ally request
// manager's tests run on the real diplomacy's adapter: they set relationships
// in the diplomacy's stored values and hear taunts in
// TestWorld::chatPlayerMessages.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/AIAttackType.h"
#include "Game/Entity/Support/MissionType.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class IMission;

    class MissionManagement : public Archivable
    {
    public:
        // The owner is the player entity whose missions these are.
        explicit MissionManagement(Entity* owner = nullptr) : m_pOwner(owner) {}
        virtual ~MissionManagement();
        MissionManagement(const MissionManagement&) = delete;
        MissionManagement& operator=(const MissionManagement&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Entity* GetOwner() const { return m_pOwner; }
        void SetOwner(Entity* owner) { m_pOwner = owner; }
        const EntityList& GetMissions() const { return m_Missions; }

        // A new mission of the definition, appended, owned by the owner, not
        // started; NULL (reported) when the galaxy cannot make it.
        Entity* CreateMission(const EntityDefName& definitionName, Entity* target, int sourcePlayerIndex,
                              float priority);
        // Each creates and starts one mission of its kind.
        Entity* StartAttackPlanetMission(Entity* target, AIAttackType::Enum attackType, int sourcePlayerIndex,
                                         bool isTargetFixed);
        Entity* StartOwnAttackPlanetMission(AIAttackType::Enum attackType, Entity* target);
        Entity* StartBuildMinesMission(Entity* target);
        Entity* StartFosterRelationshipsMission(Entity* target);
        Entity* StartExploreMission();
        // sourcePlayerIndex -1 runs the raid for the owner.
        Entity* StartRaidMission(int sourcePlayerIndex, Entity* target, Entity* returnPlanet, bool isPirateQuest);

        void Update();
        // Finishes (when still running) and releases one mission; the
        // iterator past it.
        EntityList::Iterator RemoveMission(Entity& mission);
        void ReleaseAllMissions();

        // An entity leaves the galaxy: it leaves every roster and target.
        // Inline for the many players that have no mission.
        void OnEntityRemoved(Entity& entity)
        {
            if (!m_Missions.IsEmpty())
            {
                ForgetRemovedEntity(entity);
            }
        }
        void ClearTarget(const Entity& entity);

        // The first mission of the type aimed at the target (NULL for none).
        Entity* FindMission(const Entity* target, MissionType::Enum missionType) const;
        void CollectMissions(EntityList& out, MissionType::Enum missionType) const;
        // How many CollectMissions would list.
        int CountMissions(MissionType::Enum missionType) const;
        void CollectAttackMissions(EntityList& out, AIAttackType::Enum attackType) const;
        // Finishes every attack mission of the type whose target is not
        // listed; the next Update removes them.
        void FinishAttackMissionsNotTargeting(AIAttackType::Enum attackType, const EntityList& targets);

        // At most the first 21 missions' debug lines, a quarter of the
        // screen from the left.
        void RenderDebug() const;

        // After a load's fix-ups: IDs that found no entity go, and the
        // missions learn whose they are.
        void PostLoad();

    private:
        void ForgetRemovedEntity(Entity& entity);
        int GetOwnerIndex() const;
        // Creates and starts a mission for the owner itself.
        Entity* StartOwnMission(const char16_t* definitionName, Entity* target, float priority);

        Entity* m_pOwner;
        EntityList m_Missions;
    };
}
