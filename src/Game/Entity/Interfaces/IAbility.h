#pragma once
// One ability of one unit: its definition, its owner (set by the owner's
// ability container) and target, its level, its cooldown and its auto-cast
// switch. CanUseAbility answers whether it may be used now, with at most one
// game message; UseAbility performs it, pays for it and starts its cooldown.
//
// Levels come from the definition's level source and never exceed
// min(maxNumLevels - 1, 2). The user-interface context adds the requests of
// this machine not yet executed (pending level increases and auto-cast
// switches); the simulation context reads committed state only. A cooldown
// of 0 or less at the current level means always ready. Level increases and
// auto-cast switches arrive with the acting player's index and do nothing
// for a unit that player does not own.
//
// An ability is an entity of its own (IAbility,
// src/Game/Entity/Interfaces/IAbility.h) made by its unit's IAbilityContainer
// (five slots named by the definition) through Galaxy::CreateEntity and handed
// back to the galaxy with the unit. CanUseAbility runs its checks in a fixed
// order and posts at most one game message; UseAbility performs the
// definition's apply action through PerformBuffInstantAction (no performing
// buff), pays antimatter or resources, tells the owner's buffs and restarts
// the cooldown, which Update recovers (a passive ability performs itself there
// instead). Levels come from the level source and never exceed
// min(maxNumLevels - 1, 2); the user-interface context adds this machine's
// pending requests. A cooldown of 0 or less means always ready, so no rate is
// infinite. Level and auto-cast commands come in two halves (Request... on the
// requesting machine, Execute... on every machine), both ignoring a player
// that does not own the unit. IAntiMatterPool keeps its amount within 0 and
// the maximum and refuses negative amounts (reported); RemoveEntityAntiMatter
// is the charge that does not need the pool to hold enough (a jump's cost).
// The damage, repair, antimatter and resource rows of the dispatcher live in
// Support/DamageAndResourceActions. What they need of players (research
// subject levels, bounties, AI control) and the ability debug switches are
// neutral virtuals on the player parts and Galaxy.
//
// Auto-cast (IAbilityAutoCast.cpp, the second source of IAbility):
// GetAutoCastTarget answers an AutoCastStatus (1 to 6 fire, every other value
// is the reason not to) from the apply action's targetting, the damage taken,
// the buff exclusivity, the definition's use time and the owner's current
// order. Only the explore and cannon searches draw from the deterministic
// stream, once, and only when they have a candidate; the explore candidates
// come from PlayerAI::GetPlanetsToExplore (src/Game/AI/ExploreTargets), the
// cannon's from GetMissionTargetPlanets (the targets of the computer player's
// running missions). Placing at a chosen position
// (LocationTarget) asks Support/RaceBuildTable what the owner's race builds
// for the action (a star base its race lists, a mine type), then draws one
// place in the well's placement band (src/Game/Galaxy/GravityWellPlacement:
// the ring that keeps the builder's radius and STAR_BASE_SPACING clear of the
// body and of the exit radius) and takes it when IAbility::CanUseAtPosition
// does. ISpaceMine arms after its activation delay (saved as
// "remainingActivationDelay"), takes the first valid child of its well within
// its start follow range, in child order, and gives up a target beyond its
// maximum follow range; IMove::GetCanMoveToStatus answers 7 for a mine's
// target beyond the start range.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class GalaxyPosition;
    class IAbilityDef;
    class Vector3;

    namespace CanUseAbilityStatus
    {
        enum Enum
        {
            CanUse,
            IsPassive,
            InvalidLevel,
            DisabledByBuffs,
            NotEnoughAntiMatter,
            NotEnoughResources,
            OwnerNotBuilt,
            CooldownNotExpired,
            ResearchPrerequisitesNotMet,
            IsSquadNotIn3DSpace,
            MineIsNotActivated,
            MineLimitReached,
            EnumSize,
        };
    }
    // The info cards' text key; NULL (reported) outside the list.
    const char16_t* CanUseAbilityStatusToStringID(CanUseAbilityStatus::Enum status);

    class IAbility
    {
    public:
        explicit IAbility(const IAbilityDef* definition, Entity* thisEntity = nullptr);
        virtual ~IAbility() = default;
        IAbility(const IAbility&) = delete;
        IAbility& operator=(const IAbility&) = delete;

        const IAbilityDef* GetAbilityDef() const { return m_def; }
        Entity* GetOwner() const { return m_owner; }
        void SetOwner(Entity* owner) { m_owner = owner; }
        Entity* GetTarget() const { return m_target; }
        void SetTarget(Entity* target);

        // -1 while the ability is not available.
        int GetLevel(UISimulationContext::Enum context) const;
        bool IsMaxLevel(UISimulationContext::Enum context) const;
        CanUseAbilityStatus::Enum CanUseAbility(bool ignoreCooldownAndCost, bool postMessages,
                                                UISimulationContext::Enum context) const;
        // The caller has checked CanUseAbility; performs the apply action at
        // m_target, pays, tells the owner's buffs and starts the cooldown.
        void UseAbility();
        // The use order's entry: aims at the target and uses the ability when
        // it can be used now; false (nothing changed) otherwise.
        bool UseAbilityAtTarget(Entity* target);
        // A single-target ability's test of one target.
        bool CanUseAtTarget(Entity* target, UISimulationContext::Enum context, bool postMessages,
                            bool requireSameGravityWell, bool rejectIfBuffApplied) const;
        // An ability aimed at a place in a gravity well (a star base, a mine
        // field): the owner must be able to move to the well; a star base
        // needs room at the place and a free star base slot, a mine a free
        // mine slot. With requireKnownGravityWell, a well the owner's player
        // does not detect is judged by the move alone.
        bool CanUseAtPosition(Entity* gravityWell, const GalaxyPosition& position, bool postMessages,
                              bool requireKnownGravityWell, UISimulationContext::Enum context) const;
        // Firing at the target would only repeat the buff the apply action
        // gives: by the buff's exclusivity for computer players, the target
        // holds it from anyone, or from the owner's player.
        bool IsBuffAlreadyApplied(const Entity* target) const;
        // The owner's player may lay another mine in the well (always, when
        // the well or the player is missing or slot restrictions are off).
        bool IsUnderSpaceMineLimit(const Entity* gravityWell, bool postMessages) const;

        // Auto-cast: whether and where to fire now (an AutoCastStatus; 1 to
        // 6 fire). target starts NULL and position at the largest float;
        // a self-targetted ability leaves the target NULL. Game randomness
        // is drawn only by the explore and cannon searches, when they have a
        // candidate, and by the search for a place (one place a decision).
        int GetAutoCastTarget(Entity*& target, Vector3& position, bool ignoreBuffApplied) const;
        // status when the definition's use time holds, else the reason.
        int IsAIUseTimeMet(int status) const;
        bool IsAutoCastTargetConditionMet(const Entity* target) const;
        bool IsTargetCompatibleWithCurrentOrder(const Entity* target) const;
        bool CanCastWithoutMoving(const Entity* target) const;
        bool IsChannellingAbility() const;
        // FireAtTargetsInRange when at least threshold valid targets lie
        // within the ability's range, else TooFewTargetsInRange.
        int CountAutoCastTargetsInRange(int threshold) const;
        // A cannon's target: a mission's target planet, else an explored
        // enemy planet linked to the cannon's; NULL when none passes.
        Entity* GetAutoCastPlanetToFireCannonAt() const;

        float GetAntiMatterCost(UISimulationContext::Enum context) const;
        bool HasCooldown() const;
        float GetCooldownDuration() const;
        // Share of the cooldown recovered per second; 0 below level 0 and
        // for an ability that is always ready (IsCooldownInstant).
        float GetCooldownRecoveryRate(UISimulationContext::Enum context) const;
        bool IsCooldownInstant(UISimulationContext::Enum context) const;
        // For display: interpolated between ticks, state unchanged.
        float GetCooldownRemainingPerc(UISimulationContext::Enum context) const;
        float GetCooldownRecoveryPerc() const { return m_cooldownRecoveryPerc; }
        float GetRange() const;
        float GetMinExperienceLevelForNextLevel(UISimulationContext::Enum context) const;

        // An Intrinsic ability's next bought level; refused (reported) at the
        // maximum or for another level source.
        void IncreaseLevel();
        // The commands' two halves: this machine's request (kept as pending
        // until executed), then the execution on every machine. Both do
        // nothing for a unit the acting player does not own; a request at
        // the maximum level is refused.
        bool RequestIncreaseLevel(int actingPlayerIndex);
        void ExecuteIncreaseLevel(int actingPlayerIndex);
        // This machine's level increases sent and not yet executed (+1 for a
        // valid request, 0 for a refused one, one entry per command).
        UISimulationValue<int>& GetPendingLevelIncreases() { return m_pendingLevelIncreases; }
        bool RequestSetAutoCast(int actingPlayerIndex, bool enabled);
        void ExecuteSetAutoCast(int actingPlayerIndex, bool enabled);
        bool IsOwnedByPlayer(int playerIndex) const;

        bool IsAutoCastAvailable() const;
        bool IsAutoCastEnabled(UISimulationContext::Enum context) const;
        void SetIsAutoCastEnabled(bool enabled);
        bool IsToggleBuffApplied() const;

        // A passive ability is performed again while usable; any other
        // recovers its cooldown.
        void Update(float timeStep);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        int FindAutoCastSingleTarget(Entity*& target) const;
        int FindAutoCastTargetInRange(Entity*& target) const;
        int FindAutoCastPosition(Entity*& target, Vector3& position) const;
        int FindStarBasePosition(Entity*& target, Vector3& position) const;
        Entity* GetAutoCastPlanetToExplore() const;
        // Whether the targets in range together miss at least threshold
        // shield (or hull) points.
        bool DoTargetsInRangeMiss(float threshold, bool shields) const;
        void UpdateCooldown(float timeStep);
        void Perform(Entity* target);
        Entity* GetOwnerPlayer() const;
        float CooldownTimeAt(int level) const;

        const IAbilityDef* m_def;
        Entity* m_pThisEntity;
        Entity* m_owner = nullptr;
        Entity* m_target = nullptr;
        int m_level = -1;
        UISimulationValue<int> m_pendingLevelIncreases;
        bool m_isAutoCastEnabled = false;
        ReplacingUISimulationValue<bool> m_pendingAutoCastStates;
        float m_cooldownRecoveryPerc = 1.0f;
        int m_lastCooldownRecoveryTick = 0;
        BuffReferenceToEffect m_buffRef;
    };
}
