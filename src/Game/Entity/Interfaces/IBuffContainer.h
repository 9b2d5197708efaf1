#pragma once
// The buffs an entity carries. New buffs are applied into an added list with
// the stacking rules of their definitions and merged into the buff list by
// the galaxy's buff system at its own step (MergeAddedBuffs), so a buff
// applied during a tick is not updated before the merge. Update drives every
// merged buff once per buff tick and hands finished ones to the galaxy for
// release; the galaxy's release step calls RemoveBuff, which clears the
// buff's owner. The owner's events (ability used, damage taken, hyperspace,
// weapon fired, death) reach the buffs as instant-action triggers.
//
// Two tables sum the entity modifiers of the started buffs: a float table
// with one entry per BuffEntityModifierType (the non-negative values and the
// negative values summed apart) and a switch per BuffEntityBoolModifierType.
// They are never updated in place: they are rebuilt from every started buff
// whenever that set changes (a buff starts, is removed, buffs are merged,
// a game is loaded), and every reader in the game reads them through the
// getters below, as a plain value or as a multiplier. They are not saved.
//
// The added list must be empty when the container is saved; a container
// destroyed with buffs still waiting to be merged lets go of them like of
// merged ones, so no buff keeps a pointer to a freed owner.
//
// A buff is an entity of its own (IBuff, src/Game/Entity/Interfaces/IBuff.h)
// carried by an entity's IBuffContainer. IBuffContainer::ApplyBuff applies the
// stacking rules of the definition and creates the buff through the galaxy
// (Galaxy::CreateEntity) into an added list; the galaxy's buff step merges the
// added lists (MergeAddedBuffs, the containers it was told of through
// Galaxy::OnBuffAdded), then calls every container's Update, which updates
// each merged buff once per game tick and hands finished ones to
// Galaxy::ReleaseEntity. The galaxy's release step calls RemoveBuff on the
// owner of a released buff and OnEntityReleased on every container, so no buff
// points at a freed entity; a container destroyed with buffs (merged or not)
// clears their owner and queues them for release itself. The modifier tables
// are rebuilt, never updated, whenever the set of started buffs changes and
// after a load.
//
// What a buff does is data: instant actions go through the one dispatcher
// PerformBuffInstantAction (Support/PerformBuffInstantAction.h), over-time
// actions through BuffOverTimeAction::Perform, finish conditions through
// BuffFinishCondition::IsMet, each a table of rows by kind. A row whose
// interfaces do not exist yet is empty: the action does nothing, the condition
// is not met. The subsystem that builds an interface fills the rows that call
// it. Trigger chances draw from Core's deterministic stream only.
//
// Which entities an action may aim at is its TargetFilter
// (Support/TargetFilter.h): IsValidTarget tests space, ownership, object kind,
// constraints and range in that order and posts at most one game message
// (Game/Core/GameMessage.h, the running galaxy's game events); the 30
// constraints are one table (Support/TargetConstraintTests.cpp) whose rows on
// later interfaces are not met until those interfaces fill them. Five
// collectors list the valid targets of a gravity well, a sphere, a cone, a
// column and an entity's linked units. What actions show goes through the
// effect pools (Support/BuffActionEffects.h); a buff holds its persistent
// effects in its BuffReferenceToEffect. Visual draws (stagger, chain spawn
// points, scatter) use Core's second stream; a travelling buff's start point
// uses the deterministic one, since its arrival time depends on it.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/BuffEntityBoolModifierType.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"
#include "Game/Entity/Support/WeaponClassType.h"

#include <cstdint>
#include <iterator>

namespace Kvar
{
    class Archive;
    class DamageInfo;
    class Entity;
    class EntityDefName;
    class IBuff;
    class Mesh;
    class MeshPoint;
    struct BuffEffectAttachInfo;
    struct IBuffContainerDef;
    struct IBuffDef;

    class IBuffContainer
    {
    public:
        // Entry 0 sums the non-negative values of one type, entry 1 the negative ones.
        // A plain pair rather than a FixedArray of two: a container holds one
        // per modifier type, and a virtual destructor in each made every
        // unit's destruction walk the whole table (a dozen cache lines of a
        // fighter that is otherwise never read again). ResetModifiers sets
        // both entries before anything reads them.
        struct BuffFloatPerConstraint
        {
            float& operator[](int i) { return sums[i]; }
            float operator[](int i) const { return sums[i]; }
            float sums[2];
        };

        explicit IBuffContainer(Entity* ownerEntity);
        virtual ~IBuffContainer();
        IBuffContainer(const IBuffContainer&) = delete;
        IBuffContainer& operator=(const IBuffContainer&) = delete;

        // Attach points: the table of the owner's definition, filled from
        // its mesh by the first container set up (nothing for a mesh not
        // loaded); released by each container when it goes.
        void SetupAttachPoints(const Mesh& mesh, IBuffContainerDef* def);
        void ReleaseAttachPoints();
        int GetNumAttachPoints(const BuffEffectAttachInfo& attachInfo) const;
        // The n-th mesh point of the attach point; NULL without a table or such a point.
        const MeshPoint* GetAttachPoint(const Mesh& mesh, const BuffEffectAttachInfo& attachInfo, int n) const;

        // Applying and removing.
        void ApplyBuff(const EntityDefName& buffType, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner,
                       Entity* lastSpawner, Entity* target, int level, float range, float startDelay);
        void RemoveBuffOfType(const EntityDefName& buffType);
        // Every buff finishes (or, when the owner is going away, only lets go
        // of it) and is queued for release; the lists empty as the galaxy
        // releases them.
        void RemoveAllBuffs(bool isOwnerGoing);
        // The galaxy releases the buff entity.
        void RemoveBuff(Entity* buff);
        // The galaxy releases an entity: no buff points at it any more.
        void OnEntityReleased(Entity* entity);
        // The buff system's merge: the added buffs join the buff list.
        void MergeAddedBuffs();

        // Queries, in buff-list order.
        Entity* GetBuffOfType(const EntityDefName& buffType) const;
        bool DoesBuffExist(const EntityDefName& buffType) const { return GetBuffOfType(buffType) != nullptr; }
        Entity* GetBuffOfTypeForPlayer(const EntityDefName& buffType, const Entity* player) const;
        Entity* GetModuleConstructionBuff() const;
        Entity* GetFirstBuffWithFloatModifier(BuffEntityModifierType::Enum type) const;
        bool HasPhaseGateEndPointForPlayer(const Entity* player) const;
        bool IsChannelling() const;
        bool HasInterruptableBuff() const;
        bool GetPhysicsVelocity(Vector3& velocity) const;
        bool GetPhysicsRotationAxis(Vector3& axis) const;
        bool GetPhysicsAngularSpeed(float& angularSpeed) const;
        const EntityList& GetBuffs() const { return m_Buffs; }
        const EntityList& GetAddedBuffs() const { return m_AddedBuffs; }
        const EntityList& GetWeaponPassiveBuffs() const { return m_WeaponPassiveBuffs; }
        const EntityList& GetProxySensorPlayers() const { return m_ProxySensorPlayers; }
        // How many containers, of every galaxy, list proxy sensor players
        // and belong to anything but a planet: while none does, the players
        // that a well's units show it to are their owners and the planets'
        // proxy players alone.
        static int CountProxySensorsOffPlanets() { return s_ProxySensorsOffPlanets; }
        // Filled by the galaxy's sensors.
        EntityList& GetProxyHyperspaceDetectorPlayers() { return m_ProxyHyperspaceDetectorPlayers; }

        // The owner's events.
        void OnAbilityUsed();
        void OnHyperspaceEnter();
        void OnHyperspaceExit();
        void OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                           bool canPropagate, const DamageInfo& damageInfo);
        void OnWeaponFired(Entity* weaponTarget, WeaponClassType::Enum weaponClass, float impactDelay);
        void OnOwnerDeath(Entity* killer);
        void InterruptChannelling();
        void Interrupt(bool isUltimate);
        void StopBuffEffects();
        // The per-frame step of the owner's drawn mesh: renews the persistent
        // attached effect of every merged buff, which plays out and ends once
        // the renewals stop (the owner no longer drawn).
        void KeepBuffEffectsAlive();

        // Once per buff tick.
        void Update(float timeStep);

        // State: the entity lists and the cached knowledge state; the
        // modifiers are rebuilt after a load, not saved.
        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // One sync-log line, "BC:...".
        void WriteCheckSumText() const;
        // For the debug display: "numBuffs:<count>", then per merged buff
        // "<definition>(<level>)[ID:<ID> FSID:<first spawner's ID, -1 none>]".
        void RenderDebugText(DebugTextRender::StringList& lines) const;

        // Rebuilds both tables from the started buffs, with the weapon
        // passive buffs and the proxy sensor players.
        void RecalculateModifiers();
        // The modifier sum of the started buffs of one first spawner player,
        // capped at 1 when asked (a negative sum is never capped).
        float GetFloatModifierSumForPlayer(BuffEntityModifierType::Enum type, const Entity* player, bool cap) const;
        // For the info cards: the started buffs' instant-action values and over-time rates.
        float GetInstantActionValue(int valueType) const;
        float GetOverTimeActionValue(int valueType) const;

        // Every float entry 0, every switch off; the weapon passive buffs and
        // proxy sensor players that the rebuild fills are emptied.
        void ResetModifiers();
        // One started buff of the definition at the level: each entity
        // modifier's value at the level is added to its type's entry, then
        // each listed switch is turned on. A type the table has no entry for
        // (an unknown name in a definition file) is reported and skipped.
        void AddBuffModifiers(const IBuffDef& definition, int level);

        // The two entries summed.
        // Read for every target a search or a salvo weighs: kept in place.
        float GetFloatModifierValue(BuffEntityModifierType::Enum type) const
        {
            if (type < 0 || type >= BuffEntityModifierType::EnumSize) [[unlikely]]
            {
                return ReportUnknownFloatModifierType();
            }
            return m_FloatModifiers[type][0] + m_FloatModifiers[type][1];
        }
        // For the info cards: one of the two entries of the sum, 0 the
        // started buffs' increases, 1 their decreases; 0 for another part.
        float GetFloatModifierPart(BuffEntityModifierType::Enum type, int part) const
        {
            if (type < 0 || type >= BuffEntityModifierType::EnumSize || part < 0 || part > 1) [[unlikely]]
            {
                return ReportUnknownFloatModifierType();
            }
            return m_FloatModifiers[type][part];
        }
        // x the summed value: 1 + x for x >= 0, 1 / (1 - x) below; never 0.
        float GetFloatModifierAsMultiplier(BuffEntityModifierType::Enum type) const
        {
            const float x = GetFloatModifierValue(type);
            return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x);
        }
        // The switch. The twelve types with a getter of their own below (or
        // read by the abilities) are reported and still answered.
        bool IsBoolModifierOn(BuffEntityBoolModifierType::Enum type) const;
        // The entries a physics step reads besides the switches (the owner's
        // Entity::HasMotionBuffModifiers tells whether any of them is set).
        static constexpr bool IsMotionFloatType(BuffEntityModifierType::Enum type)
        {
            return type == BuffEntityModifierType::LinearThrust || type == BuffEntityModifierType::LinearMaxSpeed ||
                   type == BuffEntityModifierType::AngularThrust;
        }

        // The switches the galaxy view reads of every drawn entity each
        // frame, as the owner's copy has them (Entity::GetViewSwitches): the
        // copy follows every change of the container's switches, and an
        // entity without a container has them all off. Only the listed
        // types have a place in the copy.
        static constexpr BuffEntityBoolModifierType::Enum VIEW_SWITCHES[] = {
            BuffEntityBoolModifierType::PhaseOut, BuffEntityBoolModifierType::CancelPhaseOut,
            BuffEntityBoolModifierType::IsIllusionShip, BuffEntityBoolModifierType::HasShieldMeshEffect};
        static constexpr uint8_t ViewSwitchBit(BuffEntityBoolModifierType::Enum type)
        {
            for (size_t i = 0; i < std::size(VIEW_SWITCHES); ++i)
            {
                if (VIEW_SWITCHES[i] == type)
                {
                    return uint8_t(1u << i);
                }
            }
            return 0;
        }
        static_assert(std::size(VIEW_SWITCHES) <= 6, "the owner keeps its copy in six bits");
        template <BuffEntityBoolModifierType::Enum TYPE>
        static bool IsViewSwitchOn(const Entity& entity)
        {
            static_assert(ViewSwitchBit(TYPE) != 0, "not a switch the owner keeps a copy of");
            return (entity.GetViewSwitches() & ViewSwitchBit(TYPE)) != 0;
        }

        // For any owner.
        bool IsPhasedOut() const;
        bool IsCannotBeDamagedOn() const;
        // False for an owner the switch cannot apply to (see each).
        // An owner holding a weapon, or else one whose bombing definition can bomb.
        bool AreWeaponsDisabled() const;
        // A planet module, or else an owner with squads.
        bool IsConstructionDisabled() const;
        // A planet module.
        bool IsModuleFunctionalityDisabled() const;
        // An owner that can jump through hyperspace.
        bool IsPhaseJumpDisabled() const;
        // An owner that steers by its engines.
        bool AreLinearEnginesDisabled() const;
        bool AreAngularEnginesDisabled() const;
        // A hint for a pass over many units: the lines the physics step's
        // questions read. The buff list's head always; the switches and the
        // engine modifiers only for an owner with motion modifiers
        // (Entity::HasMotionBuffModifiers, which the caller has at hand), the
        // only one whose step reads them.
        void PrefetchPhysicsReads(bool hasModifiers) const
        {
            __builtin_prefetch(reinterpret_cast<const char*>(&m_Buffs) + sizeof(m_Buffs) - 1);
            if (hasModifiers)
            {
                __builtin_prefetch(m_BoolModifiers.GetData());
                __builtin_prefetch(m_FloatModifiers.GetData() + BuffEntityModifierType::LinearThrust);
                __builtin_prefetch(m_FloatModifiers.GetData() + BuffEntityModifierType::LinearMaxSpeed);
            }
        }
        // A hint for a pass over many units: the line of one modifier's entries.
        void PrefetchFloatModifier(BuffEntityModifierType::Enum type) const
        {
            __builtin_prefetch(m_FloatModifiers.GetData() + type);
        }
        // Hints for the buff step's walk over many containers, one stage
        // each: this part's buff list; the list's first node (its links,
        // loaded by the stage before); its buff (NULL for an empty list),
        // whose entity and buff part the walk then loads.
        void PrefetchBuffList() const
        {
            __builtin_prefetch(&m_pOwnerEntity);
            __builtin_prefetch(&m_Buffs);
            __builtin_prefetch(reinterpret_cast<const char*>(&m_Buffs) + sizeof(m_Buffs) - 1);
        }
        void PrefetchFirstBuffNode() const { __builtin_prefetch(m_Buffs.ConstBegin().GetInternalNodePtr()); }
        const Entity* GetFirstBuffForHint() const { return m_Buffs.IsEmpty() ? nullptr : *m_Buffs.ConstBegin(); }
        // An owner with damage or an antimatter pool.
        bool IsRegenerationDisabled() const;
        // An owner with abilities (phase space does not stop them).
        bool AreAbilitiesDisabled() const;

        // For the container's checksum: the Fletcher checksum of each entry,
        // summed, and how many switches are on.
        uint32_t GetFloatModifiersCheckSum() const;
        int GetNumBoolModifiersOn() const;

    private:
        // One list of terms gives the checksum and the sync line.
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;
        // The keys; the buffs under "buffs" are the list given.
        template <class IO>
        void Transfer(IO& io, EntityList& buffs);
        bool IsOwnerDead() const;
        bool IsCarried(const Entity* buff) const;
        // Finish actions, effect stopped, queued for release (stays listed until released).
        void FinishBuff(Entity* buff);
        void AddWeaponPassiveBuff(Entity* buff);
        void AddProxySensorPlayer(Entity* buff);
        void OnBuffStarted(Entity* buff);
        void OnBuffRemoved(Entity* buff, bool isOwnerGoing);
        void UpdateCachedPlayerOrbitBodyInfoState(Entity* buff);
        bool IsOn(BuffEntityBoolModifierType::Enum type) const;
        bool IsImmuneToNonUltimateDisable() const;
        // ResetModifiers without telling the owner (the constructor's: the
        // owner is still being built, and its copy starts all off).
        void ClearModifiers();
        // The owner's copy of the view switches, from the switches now.
        void CopyViewSwitches();
        // Reports a type the table has no entry for; its value is 0.
        static float ReportUnknownFloatModifierType();

        // After a change to the proxy sensor players: counts this container
        // in or out (the owner is asked only while the list has players).
        void CountProxySensor();

        Entity* m_pOwnerEntity;
        IBuffContainerDef* m_pDef = nullptr;
        EntityList m_Buffs;
        EntityList m_AddedBuffs;
        EntityList m_WeaponPassiveBuffs;
        EntityList m_ProxySensorPlayers;
        EntityList m_ProxyHyperspaceDetectorPlayers;
        FixedArray<BuffFloatPerConstraint, BuffEntityModifierType::EnumSize> m_FloatModifiers;
        FixedArray<bool, BuffEntityBoolModifierType::EnumSize> m_BoolModifiers;
        bool m_CachedPlayerOrbitBodyInfoState = false;
        // Whether this container is in s_ProxySensorsOffPlanets.
        bool m_IsCountedProxySensor = false;
        static int s_ProxySensorsOffPlanets;
    };
}
