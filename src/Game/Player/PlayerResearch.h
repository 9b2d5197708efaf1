#pragma once
// The research part of a player: its research subject entities (one per
// subject its race lists), a queue per research field (one entry per bought
// level, in buying order), the labs and tiers of each field, and the summed
// research modifiers the rest of the game reads through the getters here.
//
// Two sums are kept: the current one, from the subjects' effective levels,
// and the future one, which adds the queued levels to the float tables (bool
// flags are the same in both). They change only through RecalculateModifiers;
// the field infos only through UpdateFieldTiers. Neither the sums nor the
// slot-level tables are saved: the galaxy recalculates them after a load.
//
// A float table adds baseValue + perLevelValue x level (even at level 0) to
// the plain sum of its type, or to its linked entry (planet type, upgrade
// path, weapon class) when it has a link. A bool table is in force from
// level 1; a PlanetIsColonizable table assigns, so the later subject of two
// decides and an unresearched one forbids. A bool table whose link is Invalid
// is skipped.
//
// The getters are virtual where the tests' player scripts them.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/LinkedPlanetType.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Player/AllianceType.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <cstdint>
#include <unordered_map>

namespace Kvar
{
    class BrushRef;
    class Price;
    class Entity;
    class IPlayer;
    class ResearchPrerequisite;
    class ResearchPrerequisites;

    class PlayerResearch : public Archivable
    {
    public:
        static constexpr int FIELD_COUNT = ResearchField::EnumSize;
        static constexpr int TIER_COUNT = 8;
        static constexpr int SLOT_LEVEL_COUNT = 9;

        class FieldInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            int builtModuleCount = 0;
            int builtAndQueuedModuleCount = 0;
            int currentTier = -1;
            int futureTier = -1;
        };

        struct ModifierSums
        {
            ModifierSums() { Clear(); }
            void Clear();
            uint32_t GetCheckSum() const;

            FixedArray<float, ResearchFloatModifierType::EnumSize> floats;
            FixedArray<bool, ResearchBoolModifierType::EnumSize> bools;
            FixedArray<float, LinkedPlanetType::EnumSize> populationCap;
            FixedArray<bool, LinkedPlanetType::EnumSize> colonizable;
            FixedArray<bool, AllianceType::EnumSize> pactUnlocked;
            FixedArray<EntityDefName, AllianceType::EnumSize> pactUnlockNames;
            FixedArray<float, PlanetUpgradePathType::EnumSize> upgradeBuildRate;
            FixedArray<float, PlanetUpgradePathType::EnumSize> upgradeCost;
            FixedArray<float, WeaponClassType::EnumSize> weaponDamage;
            FixedArray<float, WeaponClassType::EnumSize> weaponIgnoresShields;
            FixedArray<float, WeaponClassType::EnumSize> weaponRange;
            FixedArray<float, WeaponClassType::EnumSize> weaponRateOfFire;
        };

        // Values by fleet slot level 0 to 8.
        class FloatPerFleetSubjectLevel : public FixedArray<float, SLOT_LEVEL_COUNT>
        {
        public:
            FloatPerFleetSubjectLevel();
            // 0 (reported) outside 0 to 8.
            float Get(int level) const;
        };
        class BrushRefPerFleetSubjectLevel : public FixedArray<const BrushRef*, SLOT_LEVEL_COUNT>
        {
        public:
            BrushRefPerFleetSubjectLevel();
            // NULL (reported) outside 0 to 8.
            const BrushRef* Get(int level) const;
        };

        explicit PlayerResearch(Entity* player = nullptr);
        virtual ~PlayerResearch();
        PlayerResearch(const PlayerResearch&) = delete;
        PlayerResearch& operator=(const PlayerResearch&) = delete;

        // IPlayer overrides these; a caller that wants this part's keys
        // alone calls them qualified.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        // Set-up and release, through the player's galaxy.
        void CreateResearchSubjects();
        void ReleaseResearchSubjects();

        // Queues and progress.
        void AddToUpgradeQueue(Entity& researchSubject);
        void RemoveFromUpgradeQueue(Entity& researchSubject);
        Entity* GetFirstRunnableQueuedSubject(int field) const;
        virtual void UpdateResearch(float timeStep);
        void UpdateResearchAvailable();
        bool IsResearchAvailable() const { return m_IsResearchAvailable; }

        // Fields and labs: after the player's planet modules changed.
        virtual void UpdateFieldTiers();
        const FieldInfo& GetFieldInfo(int field) const { return m_FieldInfos[field]; }
        int GetBuiltLabCount(int field) const { return m_FieldInfos[field].builtModuleCount; }
        int GetBuiltAndQueuedLabCount(int field) const { return m_FieldInfos[field].builtAndQueuedModuleCount; }
        int GetCurrentTier(int field) const { return m_FieldInfos[field].currentTier; }
        int GetFutureTier(int field) const { return m_FieldInfos[field].futureTier; }

        // Subjects and prerequisites.
        Entity* GetResearchSubject(const EntityDefName& name) const;
        const EntityList& GetResearchSubjects() const { return m_ResearchSubjects; }
        const EntityList& GetUpgradeQueue(int field) const { return m_UpgradeQueues[field]; }
        // The developer's lines: "<field> Labs: C:<built> C+Q:<built and
        // queued>" per field, then the definition name of every queued entry,
        // field by field.
        void PrintDebugText(DebugTextRender::StringList& lines) const;
        bool IsPrerequisiteMet(const ResearchPrerequisite& prerequisite, bool countQueued, bool showMessage) const;
        // Every (subject, level) pair is researched, stopping at the first
        // that is not (only its message is posted); countQueued lets bought
        // levels count.
        virtual bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool countQueued,
                                         bool showMessage) const;
        bool GetPrerequisiteSubject(const ResearchPrerequisites& prerequisites, Entity** missing) const;
        // The research level the player has of the subject; -1 when the
        // player has no such subject.
        virtual int GetResearchSubjectLevel(const EntityDefName& name) const;

        // The sums.
        void RecalculateModifiers(bool future);
        float GetFloatModifier(ResearchFloatModifierType::Enum type, bool useFuture) const;
        // The current plain sum of the type.
        virtual float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const
        {
            return GetFloatModifier(type, false);
        }
        // The plain sum with the queued research counted as done.
        virtual float GetQueuedResearchFloatModifier(ResearchFloatModifierType::Enum type) const
        {
            return GetFloatModifier(type, true);
        }
        float GetFloatModifierFactor(ResearchFloatModifierType::Enum type) const;
        // The price of an entity for its owner: credits divided by the factor
        // of the owner's CreditCostAdjustment, metal and crystal by that of
        // its ResourceCostAdjustment; as it is for an entity without owner.
        static Price ApplyPriceModifiers(const Price& price, const Entity& entity);
        float GetShipSlotsFactor(bool useFuture) const;
        float GetPopulationCapAdjustment(LinkedPlanetType::Enum planetType) const;
        float GetPlanetUpgradeAdjustment(PlanetUpgradePathType::Enum path, ResearchFloatModifierType::Enum type) const;
        float GetPlanetUpgradeBuildRateFactor(PlanetUpgradePathType::Enum path) const;
        float GetWeaponClassAdjustment(WeaponClassType::Enum weaponClass, ResearchFloatModifierType::Enum type) const;
        float GetWeaponClassFactor(WeaponClassType::Enum weaponClass, ResearchFloatModifierType::Enum type) const;
        float GetHyperspaceSpeed(bool betweenSystems, bool usingPhaseGate) const;
        float ApplyIncomeLost(float amount) const;
        int GetCapitalShipSlotLevel() const;
        int GetShipSlotLevel() const;
        bool GetBoolModifier(ResearchBoolModifierType::Enum type) const;
        // The current unlock flag of the type.
        virtual bool GetResearchBoolModifier(ResearchBoolModifierType::Enum type) const
        {
            return GetBoolModifier(type);
        }
        virtual bool IsPlanetTypeColonizable(LinkedPlanetType::Enum planetType) const;
        bool IsPactUnlocked(AllianceType::Enum type) const;
        // Empty for a type that is not unlocked.
        const EntityDefName& GetPactUnlockName(AllianceType::Enum type) const;
        const ModifierSums& GetModifierSums(bool future) const { return future ? m_FutureSums : m_CurrentSums; }

        // The slot-level tables, rebuilt from the subjects.
        void BuildSlotLevelTables();
        const FloatPerFleetSubjectLevel& GetCapitalShipSlotsPerLevel() const { return m_CapitalShipSlotsPerLevel; }
        const FloatPerFleetSubjectLevel& GetShipSlotsPerLevel() const { return m_ShipSlotsPerLevel; }
        const FloatPerFleetSubjectLevel& GetIncomeLostPerLevel() const { return m_IncomeLostPerLevel; }
        const BrushRefPerFleetSubjectLevel& GetCapitalShipSlotPictures() const { return m_CapitalShipSlotPictures; }
        const BrushRefPerFleetSubjectLevel& GetShipSlotPictures() const { return m_ShipSlotPictures; }

        // The timers of every game second.
        virtual void ApplyConstantExperienceGain(float timeStep);
        virtual void UpdateRebellion();
        float GetTimeOfNextRebellion() const { return m_TimeOfNextRebellion; }

    private:
        template <class IO>
        void Transfer(IO& io);
        IPlayer* GetOwnIPlayer() const;
        int GetEffectiveLevel(const Entity& subject) const;
        void BuildFloatTable(FloatPerFleetSubjectLevel& table, ResearchFloatModifierType::Enum levelType,
                             ResearchFloatModifierType::Enum valueType);
        void BuildPictureTable(BrushRefPerFleetSubjectLevel& table, ResearchFloatModifierType::Enum levelType);
        void RebuildSubjectIndex() const;

        Entity* m_pPlayerEntity;
        EntityList m_ResearchSubjects;
        // Subjects by their definition's manifest index: prerequisite checks
        // look subjects up by name for every button of a research page, so a
        // scan of the list each time would be quadratic in the subjects.
        // Stale after the list changes; while any subject's definition name
        // does not resolve, lookups scan the list.
        mutable std::unordered_map<int, Entity*> m_SubjectsByDefIndex;
        mutable bool m_IsSubjectIndexStale = true;
        FixedArray<EntityList, FIELD_COUNT> m_UpgradeQueues;
        FixedArray<FieldInfo, FIELD_COUNT> m_FieldInfos;
        ModifierSums m_CurrentSums;
        ModifierSums m_FutureSums;
        float m_TimeOfNextRebellion = 0.0f;
        bool m_IsResearchAvailable = false;
        bool m_HasReportedRebellionLevel = false;
        FloatPerFleetSubjectLevel m_CapitalShipSlotsPerLevel;
        FloatPerFleetSubjectLevel m_ShipSlotsPerLevel;
        FloatPerFleetSubjectLevel m_IncomeLostPerLevel;
        BrushRefPerFleetSubjectLevel m_CapitalShipSlotPictures;
        BrushRefPerFleetSubjectLevel m_ShipSlotPictures;
    };
}
