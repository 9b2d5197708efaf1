#pragma once
// What every mission shares: a routine of one mission entity, owned by one
// player, run on behalf of a source player (the owner, an ally or a quest
// giver), with a priority, a target (usually a planet) and a roster of the
// owner's units.
//
// Life: made done by MissionManagement::CreateMission, started (Start runs
// the kind's StartMission), updated while not done, finished once (Finish
// runs the kind's FinishMission, which empties the roster) and released by
// MissionManagement::RemoveMission, which resets priority, owner, source and
// target first; destroying a mission that was not released is reported.
//
// The roster is the mission's side of membership; each member's
// IMissionRosterMember names the mission back. Every change to the roster
// runs OnRosterChanged, so moving a unit between missions (AssignToRoster)
// runs it on both.
//
// Saved: "isDone", "playerOwnerIndex", "sourcePlayerIndex", "priority",
// "target" (entity ID, -1 for none), "roster" (count, then one ID per
// member). A roster ID that resolves to no entity is reported by the loader
// and dropped by PostLoad.
//
// The recruitment rule (CanRecruit) and its terms are static: the
// attack-planet mission and the single-unit missions combine the terms their
// own way.

#include "Engine/Debug/DebugTextRender.h"
#include "Game/AI/Routine.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/MissionType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IMissionAttackPlanet;
    class IMissionDefinition;
    class MissionManagement;

    class IMission : public Routine
    {
    public:
        IMission(Entity* owner, const IMissionDefinition& definition);
        ~IMission() override;

        void Read(Archive& archive) override;
        void Write(Archive& archive) const override;
        uint32_t GetCheckSum() const override;
        void Update(float dt) override { UpdateMission(dt); }
        void OnStart() override { StartMission(); }
        void OnFinish() override { FinishMission(); }

        // After every roster change; nothing by default.
        virtual void OnRosterChanged() {}
        // By default: the roster holds a unit.
        virtual bool HasRoster() const { return !m_Roster.IsEmpty(); }
        virtual void UpdateMission(float dt) = 0;
        virtual void StartMission() = 0;
        virtual void FinishMission() = 0;

        // The roster. Adding a member twice, or removing a non-member, is
        // reported and changes nothing.
        void AddToRoster(Entity& unit);
        void RemoveFromRoster(Entity& unit);
        void ClearRoster();
        // Takes the unit off its current mission's roster first.
        void AssignToRoster(Entity& unit);
        const EntityList& GetRoster() const { return m_Roster; }

        // The owner's player entity; reported (NULL) before the mission has
        // an owner.
        Entity* GetPlayerOwner() const;
        MissionType::Enum GetMissionType() const;
        bool IsAttackMission() const { return GetMissionType() == MissionType::AttackPlanet; }
        int GetPlayerOwnerIndex() const { return m_PlayerOwnerIndex; }
        void SetPlayerOwnerIndex(int index) { m_PlayerOwnerIndex = index; }
        int GetSourcePlayerIndex() const { return m_SourcePlayerIndex; }
        void SetSourcePlayerIndex(int index) { m_SourcePlayerIndex = index; }
        float GetPriority() const { return m_Priority; }
        void SetPriority(float priority) { m_Priority = priority; }
        Entity* GetTarget() const { return m_pTarget; }
        void SetTarget(Entity* target) { m_pTarget = target; }
        // The owner's missions, which this one belongs to: set when it is
        // made and after a load, never saved; NULL for none.
        MissionManagement* GetManagement() const { return m_pManagement; }
        void SetManagement(MissionManagement* management) { m_pManagement = management; }

        // After a load's fix-ups: roster IDs that found no entity go.
        void PostLoad();

        // The mission order of MissionManagement::Update: higher priorities
        // first, done missions last, attack missions of one attack type in
        // the order of their targets; all else keeps its order.
        static bool IsBefore(const IMission& first, const IMission& second);

        // Whether the unit may join the mission's roster; the four switches
        // allow taking spare bombers, scouts, anti-module and anti-mine ships
        // from other attack missions.
        static bool CanRecruit(const Entity& unit, const IMission& mission, bool takeBombers, bool wantScout,
                               bool wantAntiModule, bool wantAntiMine);
        // The terms of the rule. The unit's current mission is the one its
        // roster membership names.
        static bool IsOnPirateDuty(const Entity& unit, const IMission& mission);
        static bool AttacksPirates(const IMission& mission);
        static bool IsSpareBomber(const Entity& unit, const IMission& mission);
        static bool IsSpareScout(const Entity& unit, const IMission& mission);
        static bool IsSpareAntiModule(const Entity& unit, const IMission& mission);
        static bool IsSpareAntiMine(const Entity& unit, const IMission& mission);
        static bool IsAtHotTarget(const IMission& mission, const Entity& unit);
        static bool Outranks(const Entity& unit, const IMission& mission);
        static bool IsSpareMember(const Entity& unit, const IMission& mission);
        static bool HoldsDefence(const Entity& unit, const IMission& mission);
        // The unit's current mission; NULL for none.
        static IMission* GetCurrentMission(const Entity& unit);

        // The mission's lines of the missions' debug view.
        void GetDebugLines(DebugTextRender::StringList& lines) const;

    private:
        const IMissionDefinition& m_Definition;
        int m_PlayerOwnerIndex = -1;
        int m_SourcePlayerIndex = -1;
        float m_Priority = -1.0f;
        Entity* m_pTarget = nullptr;
        EntityList m_Roster;
        MissionManagement* m_pManagement = nullptr;
    };
}
