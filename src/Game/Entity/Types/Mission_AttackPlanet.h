#pragma once
// The attack-planet mission: a computer player attacks, clears, defends or
// answers an ally's request about one planet. Every 10 s of game time it
// recruits a roster of combat ships, gathers them at safe staging points on
// their routes to the target, launches them when the strength estimates say
// the assembly is done, keeps the bombers at work while the attack runs, and
// ends when the target is gone or no longer valid, when the planet is lost
// to pirates (retreating the roster), or when an ally's request has timed
// out. The mission moves units only through their order interfaces; the
// staging list and the groups are rebuilt on every update from the roster
// and the owner's knowledge of each orbit body (PlayerOrbitBodyInfo), so the
// mission keeps no movement state of its own.
//
// Saved: the IMission keys, then "state", "m_attackType", "isRosterComplete",
// "attackStartTime", "nextTimeToAssignAttackFleet". Summed as IMission plus
// the two times, the roster flag, the attack type and the state (sync-log
// line "Mission_AttackPlanet:<sum>").

#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class FleetInfo;
    class IPlayer;
    class Mission_AttackPlanetDef;
    class PlayerOrbitBodyInfo;

    class Mission_AttackPlanet final : public MissionEntity, public IMissionAttackPlanet
    {
    public:
        enum AttackPlanetState
        {
            AssembleForLaunch = 0,
            Launching = 1,
            Attack = 2,
            Retreat = 3,
        };

        enum DoneAssemblyReason
        {
            InvalidReason = -1,
            HomePlanetBomb = 0,
            LastPlanetBomb = 1,
            RosterReady = 2,
            WillDefeat = 3,
            WaitForShipTooLong = 4,
            SiegeCanTakeOutPlanet = 5,
        };

        // Seconds between roster assignments; the age after which an ally's
        // settled request ends; the enemy strengths that ask the local
        // player for help.
        static constexpr float ROSTER_ASSIGN_PERIOD = 10.0f;
        static constexpr float ALLY_REQUEST_TIMEOUT = 180.0f;
        static constexpr float DEFEND_HELP_STRENGTH = 5000.0f;
        static constexpr float ATTACK_HELP_STRENGTH = 10000.0f;
        static constexpr float DONE_ASSEMBLING_FACTOR = 1.25f;

        explicit Mission_AttackPlanet(Mission_AttackPlanetDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionAttackPlanet)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;

        const char16_t* GetStateName() const override;
        const char16_t* GetDoneAssemblyReasonName() const override;
        bool IsTargetEnemy() const override;
        bool NeedsBombers() const override;
        bool NeedsScout() const override;
        bool NeedsAntiModule() const override;
        bool NeedsAntiMine() const override;
        Entity* GetRosterScout() const override;
        bool IsLaunched() const override { return m_State == Launching || m_State == Attack; }
        // The armour lines at the target's place on the main camera's screen.
        void RenderDebug() const;
        // One line per armour type: the defenders' hit points, the roster's
        // time to destroy them, the roster's hit points and the defenders'
        // time to destroy those.
        void GetArmorDebugLines(DebugTextRender::StringList& lines) const;

        bool HasRoster() const override { return IsRosterComplete(); }
        void StartMission() override;
        void UpdateMission(float dt) override;
        void FinishMission() override;

        int GetState() const { return m_State; }
        DoneAssemblyReason GetDoneAssemblyReason() const { return m_DoneAssemblyReason; }
        float GetAttackStartTime() const { return m_AttackStartTime; }
        float GetNextTimeToAssignAttackFleet() const { return m_NextTimeToAssignAttackFleet; }

        // What the mission wants of a recruit beyond fighting. None of it
        // turns on the roster (only on the state, the target and what the
        // owner knows of it), so a recruitment pass asks once for all its
        // candidates.
        struct RecruitNeeds
        {
            bool bombers = false;
            bool scout = false;
            bool antiModule = false;
            bool antiMine = false;
        };
        RecruitNeeds GetRecruitNeeds() const;
        bool CanRecruit(const Entity& ship) const { return CanRecruit(ship, GetRecruitNeeds()); }
        bool CanRecruit(const Entity& ship, const RecruitNeeds& needs) const;
        bool IsAttackUnderway() const;
        bool CanSiegeTakeOutPlanet(EntityList& bombers, const FleetInfo& bomberFleet, const Entity& target) const;
        bool IsDoneAssembling(const FleetInfo& fleet, int readyCount, float factor);
        bool ShouldAbandonToPirates() const;

        // Staging and movement. A staging list holds orbit bodies. Each
        // member's position gets a staging point; the members there are
        // ordered to it, and counted ready and summed when they stage where
        // they stand (summed too at the target).
        int ChooseStagingPoints(EntityList& stagingPoints, FleetInfo& fleet, bool issueOrders);
        Entity* PickStagingPoint(const EntityList& route) const;
        // Where a member stages when its own route offers no point: on the
        // route from the owner's closest planet (four ways of asking), NULL
        // when none of them offers one either.
        Entity* PickStagingPointNearOwnedPlanets(const IPlayer& owner, const Entity& target) const;
        bool AreStagingPointsSafe(const EntityList& stagingPoints) const;
        bool IsReadyToLaunch(const EntityList& stagingPoints) const;
        void GatherAtStagingPoints(const EntityList& stagingPoints);
        Entity* SendScout(const EntityList& group);
        void ControlGroupAt(Entity& stagingPoint, const EntityList& group);
        // The group movement, shared with the raid: the mission is the one
        // whose owner's knowledge and whose members these are.
        static void SendGroupToTarget(const IMission& mission, Entity* target, bool attackMode,
                                      const EntityList& group);
        static void MoveShipToTarget(const IMission& mission, Entity& ship, Entity* target, bool attackMode);
        void AttackStep();
        void DetachAntiMineFrigates();
        void SetAutoAttackRangeAt(const EntityList& group, const Entity* orbitBody, AutoAttackRange::Enum range,
                                  bool force);

        // -1: no body, the target or a star; 0: no enemies known there or the
        // player's units would destroy them ten times over; 1: a fight; 2:
        // the enemies dominate (more than four times).
        static int GetThreatLevel(const Entity* playerEntity, const Entity* orbitBody, const Entity* target);

    private:
        const PlayerOrbitBodyInfo* KnowledgeOf(const Entity* orbitBody) const;
        const FleetInfo* EnemyFleetAtTarget() const;
        // The siege test's defence: the target's known enemies whose weapons
        // reach it, and the unarmed. Without a summary to add them to, only
        // the draws their sum makes are made (an answer that no longer needs
        // the sum leaves the stream where the sum would); defenders that
        // FleetInfo::MayMakeDraws clears are then passed over unread.
        void SumDefenceAgainstBombers(const Entity& target, FleetInfo* defence) const;
        bool IsAtTarget(const Entity& ship) const;
        bool IsAllReadyTarget(bool homePlanet) const;
        bool IsWaitingForShips() const;
        bool IsFleetSupplyFull() const;
        void UpdateRosterAssignment();
        void AssignRoster(bool checkStrength);
        void UpdateMemberNeed(Entity& ship) const;
        void AddToFleetSummary(const Entity& ship, FleetInfo& fleet, const FleetInfo& enemy);
        void RequestAllyHelp(int tauntType);
        void NotifyAllyRequestFinished();
        void FinishAndNotify();
        void RetreatRoster();
        void CollectRosterAt(const Entity* orbitBody, EntityList& out) const;
        void BombStep();

        int m_State = -1;
        float m_AttackStartTime = 0.0f;
        float m_NextTimeToAssignAttackFleet = 0.0f;
        DoneAssemblyReason m_DoneAssemblyReason = InvalidReason;
    };
}
