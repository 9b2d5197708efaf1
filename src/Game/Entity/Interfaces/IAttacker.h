#pragma once
// What an armed entity shoots at. Three targets with a fixed precedence:
// the taunt target a buff forces, the user target of the player's attack
// order, and the AI target auto-attack finds (GetMainTarget is the first one
// set). From the main target and nearby candidates it fills one target list
// per weapon bank and has the weapon owner fire. Every choice runs in the
// simulation tick; the only draws are Core's deterministic stream.
//
// Eligibility is a status code (CanAttackTargetStatus, 0 = may attack); the
// choice among candidates goes by role, threat, distance band, the armour
// preference of the attacker's primary attack type, focus fire and the
// target's chance to be ignored.
//
// The player's switches (auto-attack on or off, its range) go through
// SetAutoAttackEnabled and SetAutoAttackRange with the acting player: a
// player changes only units it owns.

#include "Engine/Time/Timer.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Archive;
    class Entity;
    class IAttackerDefinition;
    class IBuffContainer;
    class IDamage;
    class IPlayer;
    class IPlayerOwned;
    class ISquad;
    class IWeaponOwner;
    struct TargetMakeUp;

    // The debug switches of attacking: the debug variable
    // "EnableAutoAttack" (on at first) and the galaxy's "Auto Attack
    // Disabled" allow automatic attack; "Weapons Disabled" stops all firing.
    namespace AttackDebugSwitches
    {
        bool IsAutoAttackAllowed(const Entity* owner);
        bool IsFiringStopped(const Entity* owner);
    }

    namespace CanAttackTargetStatus
    {
        enum Enum
        {
            CanAttack = 0,
            NoTarget = 2,
            CannotBeDamaged = 3,
            Dead = 4,
            EmptySquad = 5,
            NotEnemy = 6,
            NotDetected = 7,
            CantFireAtFighters = 8,
            CantMoveAndNotInRange = 9,
            CantMoveToTarget = 10,
            CanOnlyAttackStructures = 11,
        };
        // The game message the player sees for a status; NULL for 0.
        const char16_t* GetMessageName(int status);
    }

    class IAttacker
    {
    public:
        using BankTargetList = IWeapon::BankTargetList;
        using BankTargets = IWeapon::BankTargets;
        static constexpr int DISTANCE_BAND_COUNT = 5;
        static constexpr float LOCAL_AREA_DISTANCE = 7500.0f;

        IAttacker(Entity* owner, const IAttackerDefinition* definition, bool canMoveToAttack);
        virtual ~IAttacker();
        IAttacker(const IAttacker&) = delete;
        IAttacker& operator=(const IAttacker&) = delete;

        // Re-evaluates the targets and fills the candidates for the banks.
        virtual void UpdateTargets(EntityList* candidates);
        // The owner's weapons' primary attack type, -1 for none.
        virtual int GetPrimaryAttackType() const;
        virtual bool UsesBankTargetSearch() const { return true; }

        Entity* GetMainTarget() const;
        // Loads what GetMainTarget reads, ahead of a walk's visit.
        void PrefetchMainTarget() const
        {
            __builtin_prefetch(&m_UserTarget);
            __builtin_prefetch(&m_aiTarget);
            __builtin_prefetch(&m_tauntTarget);
        }
        // The developer's views, relative to camera 0: a line from the owner
        // to every bank target (named colour 137) and to the main target
        // (112); the owner's pre-auto-action place (50) with a line to it.
        void RenderDebugTargetLines() const;
        void RenderDebugPreAutoAttackPosition() const;
        // A fighter takes its squad's main target; a squad target becomes
        // one of that squad's fighters (its own if it already has one).
        void UpdateFighterTarget();
        // Fighter k modulo the squad's fighters; NULL for an empty squad.
        static Entity* GetSquadFighter(const Entity* squad, int k);
        Entity* GetUserTarget() const { return m_UserTarget; }
        Entity* GetAITarget() const { return m_aiTarget; }
        Entity* GetTauntTarget() const { return m_tauntTarget; }
        const BankTargets& GetBankTargets() const { return m_BankTargets; }
        const IAttackerDefinition* GetAttackerDefinition() const { return m_pDefinition; }

        // The attack order's start and stop set and clear the user target.
        void SetUserTarget(Entity* target);
        void SetAITarget(Entity* target);
        void SetTauntTarget(Entity* target);
        bool IsSafeToAttachTarget(const Entity* target) const;
        // The entity leaves the game or changes sides.
        void RemoveTarget(Entity* entity);
        // Whether the entity is any of the targets or in any bank.
        bool HoldsTarget(const Entity* entity) const;
        void ValidateEnemyTargets();
        void RefreshTargets();
        // The owner jumps out of its gravity well: nothing it held stays a target.
        void ClearTargetsForJump();

        bool IsAutoAttackEnabled(UISimulationContext::Enum context) const;
        bool IsAutoAttackForced() const;
        AutoAttackRange::Enum GetAutoAttackRange() const { return m_autoAttackRange; }
        // With the range this machine asked for last, in the user-interface context.
        AutoAttackRange::Enum GetAutoAttackRange(UISimulationContext::Enum context) const
        {
            return AutoAttackRange::Enum(m_PendingAutoAttackRanges.InContext(int(m_autoAttackRange), context));
        }
        // A new unit's set-up: whether it closes on its targets, and the
        // range it starts with (an immobile unit attacks nothing by itself).
        bool CanMoveToAttack() const { return m_canMoveToAttack; }
        void SetUpAttackMobility(bool canMoveToAttack, AutoAttackRange::Enum range)
        {
            m_canMoveToAttack = canMoveToAttack;
            m_autoAttackRange = range;
        }
        // A command of the acting player; refused (false, nothing changes) for
        // a unit that player does not own, and for a range outside the three.
        bool SetAutoAttackEnabled(int actingPlayerIndex, bool enabled);
        bool SetAutoAttackRange(int actingPlayerIndex, int range);
        // The range a fleet hands on (a new leader, a joining ship): no
        // player acts, so nothing pending is consumed.
        void AdoptAutoAttackRange(AutoAttackRange::Enum range);
        // The interface's value until the command runs.
        void AddPendingAutoAttackEnabled(bool enabled) { m_PendingAutoAttackEnabled.Add(enabled); }
        void AddPendingAutoAttackRange(int range) { m_PendingAutoAttackRanges.Add(range); }

        // A fleet follower keeps within its fleet's cohesion distance instead.
        float GetAutoAttackDistance() const;
        float GetAttackRange() const;
        float GetTargetEvaluationInterval() const;
        bool CanFireAtMainTarget() const;
        bool IsInCombat() const;

        int GetCanAttackTargetStatus(const Entity* target) const;
        bool CanAttackTarget(const Entity* target) const { return GetCanAttackTargetStatus(target) == 0; }
        bool IsInRange(const Entity* target, float range) const;
        bool IsTargetPreferred(const Entity* target) const;
        bool IsDefendingFriendlyPlanet() const;
        Entity* FindTargetInGravityWell(EntityList* candidates);
        Entity* FindBestTarget(const EntityList& entities, EntityList* candidates, bool ignoreRange);

        bool IsBankFull(int bank) const;
        bool DoesBankHaveTarget(const Entity* target, int bank) const;
        void AddBankTarget(Entity* target, int bank);
        void AddMainTargetToBanks(Entity* target);
        void AssignBankTargetsFromList(const EntityList& candidates);
        bool HasRoomForBankTargets() const;
        // Fills the banks and fires when there is a main target.
        void AssignTargets(const EntityList& candidates);

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    protected:
        Entity* m_owner;

    private:
        // What the status checks need of the owner, worked out once per search.
        struct StatusContext
        {
            const IPlayer* player = nullptr;
            bool hasAntiFighterWeapons = false;
            bool antiStructure = false;
            bool mobile = false;
            // -1 without weapons.
            float weaponRange = -1.0f;
            // The player's last IsEnemy answer: the context lives within one
            // search or refresh, up to its salvo, where no relation changes.
            mutable int enemyQuery = -1;
            mutable bool enemyAnswer = false;
        };
        // The parts of a target the status checks read, looked up once.
        struct TargetParts
        {
            const IDamage* damage = nullptr;
            const ISquad* squad = nullptr;
            const IBuffContainer* buffs = nullptr;
            const IPlayerOwned* owned = nullptr;
        };
        StatusContext MakeStatusContext() const;
        // Within one refresh, up to its salvo, the owner's figures cannot
        // change: they are worked out once there and anew everywhere else.
        StatusContext CurrentStatusContext() const;
        // GetAttackRange, kept over a refresh the same way.
        float CurrentAttackRange() const;
        // BankHasWeapons of the owner's weapons, kept over a refresh the same way.
        bool CurrentBankHasWeapons(const IWeaponOwner& weapons, int bank) const;
        int GetCanAttackTargetStatus(const StatusContext& context, const Entity* target) const;
        // With the surface distance to the target when known (else below 0).
        int GetCanAttackTargetStatus(const StatusContext& context, const Entity* target, float surfaceDistance) const;
        int GetCanAttackTargetStatus(const StatusContext& context, const Entity& target, const TargetParts& parts,
                                     float surfaceDistance) const;
        void AddBankTarget(const StatusContext& context, Entity* target, int bank);
        // A target the caller found eligible for a bank with room and no copy of it.
        void AttachBankTarget(Entity* target, int bank);
        // A search is a scan of the list (its look-ups, no draws) and a choice
        // (the draws); a second search over the same list in one
        // re-evaluation repeats only the choice.
        void ScanForTargets(const std::vector<TargetMakeUp>& entities, bool ignoreRange);
        Entity* ChooseScannedTarget(EntityList* candidates, bool ignoreRange);
        Entity* FindTargetInGravityWell(EntityList* candidates, bool reuseScan);

        template <class IO>
        void Transfer(IO& io);
        bool IsAutoAttackApplied() const;
        bool IsOwnedBy(int playerIndex) const;
        // A squad hands its main target on to each of its fighters.
        void PropagateTargetToFighters();
        // Every target taken is told to the attack system, which asks only
        // the attackers holding an entity when that entity goes.
        void NoteTarget(const Entity* target);

        const IAttackerDefinition* m_pDefinition;
        Entity* m_UserTarget = nullptr;
        Timer<1> m_EvalTargetsTimer;
        Entity* m_aiTarget = nullptr;
        BankTargets m_BankTargets;
        Entity* m_tauntTarget = nullptr;
        bool m_canMoveToAttack;
        AutoAttackRange::Enum m_autoAttackRange;
        ReplacingUISimulationValue<int> m_PendingAutoAttackRanges;
        bool m_autoAttackEnabled;
        ReplacingUISimulationValue<bool> m_PendingAutoAttackEnabled;
        // The figures a refresh shares; a nested refresh ends the sharing
        // for the rest of the outer one.
        struct RefreshContext
        {
            StatusContext context;
            bool active = false;
            bool known = false;
            bool banksKnown = false;
            bool bankHasWeapons[WeaponBank::EnumSize] = {};
            bool attackRangeKnown = false;
            float attackRange = 0.0f;
            // A target whose status the refresh found 0 in its usual form.
            const Entity* attackable = nullptr;
            // The refresh's own candidate list; a search that lists into it
            // may keep the candidates in its records alone, for the bank
            // assignment that follows.
            const EntityList* candidates = nullptr;
            bool candidatesInRecords = false;

            // Sharing starts afresh for the refresh whose own candidate list is given.
            void Start(const EntityList* list)
            {
                *this = RefreshContext{};
                active = true;
                candidates = list;
            }
            void Stop() { *this = RefreshContext{}; }
        };
        mutable RefreshContext m_RefreshContext;
    };

    // An attacker with a primary attack type and, with weapons, a usable one.
    bool CanEntityAttack(const Entity* entity);
    // The unit and target classes of targeting.
    bool HasAntiFighterWeapons(const Entity* entity);
    bool IsAntiFighterUnit(const Entity* entity);
    bool IsAntiStructureUnit(const Entity* entity);
    bool IsAntiMineUnit(const Entity* entity);
    bool IsStrikeCraft(const Entity* entity);
    bool IsStructure(const Entity* entity);
    bool IsThreat(const Entity* entity);
}
