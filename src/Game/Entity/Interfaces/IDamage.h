#pragma once
// Hull, shields and death of everything that can be hurt. Every maximum, rate,
// armour value and mitigation is worked out when asked, from the definition's
// base values (the concrete type's), the owning player's research and the
// entity's buffs. Damage never lands at once: a hit is rolled, shared, made
// into a damage applier and queued; the fast update runs the appliers, which
// take the points off (shields first, then the hull through its armour).
// At zero hull the entity dies once: the galaxy's damage system takes the
// dead entity over, the killer's player collects bounty and shares
// experience, statistics and the AI hear of the kill.
//
// A shield mitigation of 1 or more swallows every hit whole; such an entity
// has no finite effective hit points and is never doomed by pending damage.
//
// Runs on the simulation thread, inside the galaxy tick. Draws only from the
// deterministic game stream (hit roll, the ignore-shields roll).
//
// IDamage (src/Game/Entity/Interfaces/IDamage.h) keeps hull and shield points
// and works every maximum, rate, armour value and mitigation out when asked,
// from the concrete type's base values, the owner's research and its buff
// modifiers. A hit never lands at once: ReceiveDamage rolls the hit (the
// deterministic stream), splits off shared damage and queues a DamageApplier;
// the fast update runs the appliers (damage queued while they run is dropped),
// the slow update regenerates. At zero hull Kill acts once: the galaxy's dead
// list (Galaxy::AddDeadEntity) takes the entity over, the killer's player
// collects bounty, friendly capital ships share experience through
// IExperience, statistics (IStats, the player's) and the computer players hear
// of it. What the damage model asks of players, the AI, the game core and the
// constants is declared as neutral virtuals on IPlayer, Galaxy and
// GameplayConstants. Debris meshes are chosen by ChooseDebrisMeshes
// (src/Game/Galaxy/DebrisMeshes.h); every mesh name from a data file or a
// saved game goes through DataMesh::Get, which looks only inside the data
// folders. Weapon effect choices (WeaponEffects) draw only from the visual
// stream.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Time/Timer.h"
#include "Game/Entity/Support/ArmorType.h"
#include "Game/Entity/Support/DamageDealerFigures.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/PersistentDamageReferenceToEffect.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace Kvar
{
    class EffectParent;
    class Entity;
    class Galaxy;
    class GalaxyOrientation;
    class GalaxyPositionOffset;
    class IDamageDef;
    class IPlayer;
    class Price;

    class IDamage
    {
    public:
        // One portion of damage on its way: delivered whole once its start
        // time has passed (BACKLOADED), or spread evenly over its duration
        // (OVERTIME).
        class DamageApplier : public Archivable
        {
        public:
            DamageApplier() { m_DamageInfo.m_damageAmount = -1.0f; }
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // True once the applier has delivered everything and is to go.
            bool Apply(IDamage& target, float elapsed);
            uint32_t GetCheckSum() const;

            Entity* m_DamageDealer = nullptr;
            float m_damageDealt = 0.0f;
            bool m_ignoresShields = false;
            DamageInfo m_DamageInfo;
            float m_timeOfDamageStart = 0.0f;
            float m_DamageDuration = 0.0f;
            bool m_canDamagePropagate = true;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // A run of like hits on this entity: one dealer with its figures, one
        // kind and amount of damage, one way of rolling and sharing, queued
        // one after another with nothing but their own queueing in between
        // (a weapon's shots at one target). What the hits need of this entity
        // is worked out once; each hit still draws its own rolls, in the
        // order ReceiveDamage draws them. Holds the figures and the damage
        // info by reference: they outlive the run.
        class HitRun
        {
        public:
            HitRun(Entity* dealer, const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo,
                   bool guaranteedHit, bool canShare, bool canDamagePropagate)
                : m_dealer(dealer)
                , m_dealerFigures(dealerFigures)
                , m_damageInfo(damageInfo)
                , m_guaranteedHit(guaranteedHit)
                , m_canShare(canShare)
                , m_canDamagePropagate(canDamagePropagate)
            {
            }

        private:
            friend class IDamage;

            Entity* m_dealer;
            const DamageDealerFigures& m_dealerFigures;
            const DamageInfo& m_damageInfo;
            bool m_guaranteedHit;
            bool m_canShare;
            bool m_canDamagePropagate;
            // Set by PrepareHitRun.
            bool m_takesGeneralPath = true;
            float m_chanceToHit = 1.0f;
            float m_modifiedDamage = 0.0f;
            float m_chanceToIgnoreShields = 0.0f;
            bool m_hullHitThroughShields = false;
            bool m_shieldHit = false;
            bool m_isQueued = false;
            float m_now = 0.0f;
        };

        // An owner's player (NULL for none) with the research sums the
        // armour and the mitigation of its entities read, each looked up at
        // its first read and kept. No research completes while a caller asks
        // it of many entities of one player (a scan's doom tests), so one
        // serves them all. Made in place and never copied: the sums not yet
        // read are left unset.
        class OwnerResearch
        {
        public:
            explicit OwnerResearch(const IPlayer* player) : m_player(player) {}
            OwnerResearch(const OwnerResearch&) = delete;
            OwnerResearch& operator=(const OwnerResearch&) = delete;

            const IPlayer* GetPlayer() const { return m_player; }
            // 0 without a player.
            float Get(ResearchFloatModifierType::Enum type) const;

        private:
            const IPlayer* m_player;
            mutable std::bitset<ResearchFloatModifierType::EnumSize> m_known;
            mutable std::array<float, ResearchFloatModifierType::EnumSize> m_sums;
        };

        // A stand-alone part (no owner) answers as a living, undamaged entity.
        explicit IDamage(Entity* owner = nullptr, const IDamageDef* def = nullptr);
        // Ends the persistent damage effects still shown.
        virtual ~IDamage();
        IDamage(const IDamage&) = delete;
        IDamage& operator=(const IDamage&) = delete;

        virtual bool IsDead() const { return m_IsDead; }
        // A hint for a pass over many units: the lines IsDead reads.
        void PrefetchDeathState() const
        {
            __builtin_prefetch(this);
            __builtin_prefetch(&m_IsDead);
        }
        virtual bool ShouldPlayDeathEffects() const { return m_shouldPlayDeathEffects; }

        // What the concrete type supplies from its definition. A part
        // without a concrete type answers 0 everywhere.
        // False while the owner's buffs disable regeneration; the concrete
        // types add their own conditions.
        virtual bool CanRegenerate() const;
        virtual float GetBaseMaxHullPoints() const { return 0.0f; }
        virtual float GetBaseMaxShieldPoints() const { return 0.0f; }
        virtual float GetBaseHullPointRestoreRate() const { return 0.0f; }
        virtual float GetBaseShieldPointRestoreRate() const { return 0.0f; }
        virtual float GetBaseArmorPoints() const { return 0.0f; }
        // Below 1.
        virtual float GetBaseMaxShieldMitigation() const { return 0.0f; }
        virtual float GetExperienceForDestroying() const { return 0.0f; }
        virtual void OnDeath(Entity* /*killer*/) {}
        // Every damage-system tick while dead: death effects, debris, release.
        virtual void UpdateDead(float /*elapsed*/) {}
        virtual bool HasPersistentDamageEffects() const { return false; }
        virtual void OnDetachedFromGalaxy() {}

        // Points.
        float GetCurrentHullPoints() const { return m_CurrentHullPoints; }
        float GetCurrentShieldPoints() const { return m_CurrentShieldPoints; }
        // The galaxy is the owner's (research applies only within one).
        float GetMaxHullPoints(const Galaxy* galaxy) const;
        float GetMaxShieldPoints(const Galaxy* galaxy) const;
        float GetHullPointRestoreRate() const;
        float GetShieldPointRestoreRate() const;
        float GetArmorPoints(const Galaxy* galaxy) const;
        // Negative for negative armour (extra damage), never -1 or below.
        float GetArmorDamageReduction(const Galaxy* galaxy) const;
        float GetShieldMitigation() const;
        float GetHullPointsPerc() const;
        float GetShieldPointsPerc() const;
        // Infinite while the mitigation is 1 or more.
        float GetEffectiveHitPoints() const;
        // As above with the research of the owner's player (OwnerPlayerOf
        // the owner) kept by the caller: one serves a caller that asks it of
        // many entities of one player.
        float GetEffectiveHitPoints(const OwnerResearch& ownerResearch) const;
        float GetMaxEffectiveHitPoints(const Galaxy* galaxy) const;
        bool WasRecentlyDamaged() const;
        bool CanBeDamaged() const;
        bool WillDieFromPendingDamage() const;
        // As above with the research of the owner's player kept by the caller.
        bool WillDieFromPendingDamage(const OwnerResearch& ownerResearch) const;
        float GetTotalPendingDamage() const { return m_totalPendingDamage; }
        float GetShieldBonus() const { return m_shieldBonus; }
        float GetExpiryTime() const { return m_ExpiryTime; }
        bool IsGalaxyDetachPending() const { return m_GalaxyDetachFromDeadEntity; }
        // The damage system has detached the dead entity.
        void ClearGalaxyDetachPending() { m_GalaxyDetachFromDeadEntity = false; }
        const DynamicVector<DamageApplier, 1>& GetDamageAppliers() const { return m_damageAppliers; }
        // NULL for a part without a definition.
        const IDamageDef* GetDamageDefinition() const { return m_def; }

        // How many smoke and fire effects of one persistent effect definition
        // a hull shows: none at full hull, maxNumEffects at empty hull; none
        // for a definition without a damage threshold or a hull without a
        // maximum.
        static int GetDesiredPersistentEffectCount(float hull, float maxHull, float minHullDamagePercentage,
                                                   unsigned int maxNumEffects);

        // Persistent damage effects: presentation only, drawn from Core's
        // visual stream. A hit adds one effect of a definition still short of
        // its desired count (one of them drawn at random); each fast update
        // winds down the oldest effect of every definition above it. While
        // hidden, nothing is added or wound down.
        void SpawnPersistentDamageEffect(float startDelay, EffectParent* parent, const GalaxyPositionOffset& hitOffset,
                                         const GalaxyOrientation& hitOrientation);
        void TrimPersistentDamageEffects();
        // From the concrete type's per-frame mesh hook while the mesh is drawn.
        void KeepPersistentDamageEffectsAlive() { m_persistentEffects.KeepAlive(); }
        // At death (the concrete type's UpdateDead) and destruction.
        void ClearPersistentDamageEffects() { m_persistentEffects.Clear(); }
        void SetArePersistentEffectsShown(bool shown) { m_arePersistentEffectsShown = shown; }
        bool ArePersistentEffectsShown() const { return m_arePersistentEffectsShown; }
        int GetNumPersistentDamageEffects(int definitionIndex) const
        {
            return m_persistentEffects.GetNumEffects(definitionIndex);
        }

        static bool IsEntityDead(const Entity* entity);
        static bool WillEntityDieFromPendingDamage(const Entity* entity);
        static bool CanEntityBeDamageDealer(const Entity* entity);
        // Invalid for an entity without damage.
        static ArmorType::Enum GetEntityArmorType(const Entity* entity);

        void AddHullPoints(float amount);
        void AddShieldPoints(float amount);
        void SetCurrentHullPoints(float value);
        void SetCurrentShieldPoints(float value);
        // A life time from now; 0 or less never expires.
        void SetExpiryTime(float seconds);
        void GrowShieldBonus(float damage);

        void FastUpdate();
        void SlowUpdate();

        // The dealer's side of a hit of damageInfo's kind.
        static DamageDealerFigures GetDealerFigures(const Entity* dealer, const DamageInfoEnums& enums);
        // As above with the dealer's player looked up by the caller.
        static DamageDealerFigures GetDealerFigures(const Entity* dealer, const DamageInfoEnums& enums,
                                                    const IPlayer* dealerPlayer);

        // Damage. Out flags may be NULL.
        void ReceiveDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer, const DamageInfo& damageInfo,
                           float timeToDamage, float damageDuration, bool guaranteedHit, bool canShare,
                           bool canDamagePropagate);
        // As above with the dealer's figures for damageInfo's kind.
        void ReceiveDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer, const DamageDealerFigures& dealerFigures,
                           const DamageInfo& damageInfo, float timeToDamage, float damageDuration, bool guaranteedHit,
                           bool canShare, bool canDamagePropagate);
        // Fills in what the run's hits need of this entity; a run the
        // shortcut does not serve (damage sharing) takes ReceiveDamage's
        // whole way for each hit.
        void PrepareHitRun(HitRun& run) const;
        // ReceiveDamage for one hit of a prepared run.
        void ReceiveHit(bool* outHullHit, bool* outShieldHit, const HitRun& run, float timeToDamage,
                        float damageDuration);
        void ReceiveSharedDamage(Entity* dealer, const DamageInfo& damageInfo, float timeToDamage,
                                 float damageDuration, bool canDamagePropagate, bool canShare, bool guaranteedHit);
        void QueueDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer, const DamageInfo& damageInfo,
                         float timeToDamage, float damageDuration, bool canDamagePropagate);
        void ApplyDamage(Entity* dealer, float damage, bool ignoresShields, bool canDamagePropagate,
                         const DamageInfo& damageInfo);
        float GetChanceToHit(const DamageInfo& damageInfo, const Entity* dealer) const;
        float GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* dealer) const;
        // Draws the ignore-shields roll.
        void ComputeModifiedDamage(float& outDamage, bool& outIgnoresShields, const Entity* dealer,
                                   const DamageInfo& damageInfo) const;
        // The part left for the hull; the shields' part in outShieldDamage.
        float SplitDamageToShields(float& outShieldDamage, float damage, const DamageInfo& damageInfo) const;
        float ComputeHullDamage(float damage, const DamageInfo& damageInfo) const;
        void SetHitFlags(bool* outHullHit, bool hullHit, bool* outShieldHit, bool shieldHit) const;
        void ForgetDamageDealer(const Entity* entity);

        // Death: once. Without a killer no bounty and no experience.
        void Kill(Entity* killer, bool playDeathEffects);
        void SetIsDead() { Kill(nullptr, true); }
        void SetIsDead(bool playDeathEffects) { Kill(nullptr, playDeathEffects); }
        void NotifyKill(Entity* killer);
        void AwardExperience(int killerPlayerIndex);
        void GiveSalvage(float scale, const Price& price);
        void NotifyUnderAttack(Entity* dealer);

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;
        // "CurrentHullPoints:%d" and one "DamageApply:%d" per applier.
        void WriteCheckSumText() const;
        std::u16string GetDebugText() const;

    protected:
        Entity* GetDamageOwner() const { return m_owner; }

    private:
        template <class IO>
        void Transfer(IO& io);
        float GetChanceToHit(const DamageInfo& damageInfo, const DamageDealerFigures& dealerFigures) const;
        float GetChanceToIgnoreShields(const DamageDealerFigures& dealerFigures) const;
        float GetChanceToIgnoreShields(const DamageDealerFigures& dealerFigures, const IPlayer* ownerPlayer) const;
        // The damage a hit deals before the ignore-shields roll.
        float GetModifiedDamage(const Entity* dealer, const DamageDealerFigures& dealerFigures,
                                const DamageInfo& damageInfo) const;
        float SplitDamageToShields(float& outShieldDamage, float damage, const DamageInfo& damageInfo,
                                   float mitigation) const;
        void ComputeModifiedDamage(float& outDamage, bool& outIgnoresShields, const Entity* dealer,
                                   const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo) const;
        void QueueDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer, const DamageDealerFigures& dealerFigures,
                         const DamageInfo& damageInfo, float timeToDamage, float damageDuration,
                         bool canDamagePropagate);
        // One hit's damage counted as pending, and its applier queued when
        // queued is true and no damage is being applied.
        void AddPendingHit(Entity* dealer, float damage, bool ignoresShields, const DamageInfo& damageInfo,
                           float timeOfDamageStart, float damageDuration, bool canDamagePropagate, bool queued);
        void RecordShieldDamage(Entity* dealer, float amount);
        void RecordHullDamage(Entity* dealer, float amount);
        void DecayShieldBonus(float elapsed);
        const Galaxy* OwnGalaxy() const;
        float Now() const;

        Entity* m_owner;
        const IDamageDef* m_def;
        float m_CurrentHullPoints = 0.0f;
        float m_CurrentShieldPoints = 0.0f;
        DynamicVector<DamageApplier, 1> m_damageAppliers;
        bool m_IsDead = false;
        bool m_GalaxyDetachFromDeadEntity = false;
        bool m_arePersistentEffectsShown = true;
        bool m_shouldPlayDeathEffects = true;
        float m_shieldBonus = 0.0f;
        Timer<1> m_ExpiryTimer;
        float m_ExpiryTime = -1.0f;
        float m_lastTimeDamaged = -1.0f;
        float m_totalPendingDamage = 0.0f;
        float m_maxShieldMitigationSeen = 0.0f;
        float m_shieldPointsAtMaxMitigation = 0.0f;
        bool m_isApplyingDamage = false;
        float m_lastFastUpdateTime;
        float m_lastSlowUpdateTime;
        PersistentDamageReferenceToEffect m_persistentEffects;
    };

    // The damage-data factor index of a target kind: 0 for planet modules,
    // space mines, capital ships, frigates and star bases; 1 for squads and
    // fighters, 2 for those whose fighters attack anti-very-heavy; -1,
    // reported, for anything else.
    int GetDamageTargetCategory(const Entity* entity);
}
