#pragma once
// The run-time planet: everything a planet is beyond its orbit body, its
// buffs and its owner. It owns the planet's records (ruin, resources,
// modules, bonuses, artifact, upgrade paths) and runs its rules: who may
// colonise it and when the colonisation completes; the allegiance of its
// population, which slides toward a base set by the jumps to the owner's
// home planet and is pushed by the owner's culture, and its loss to enemy
// culture at 0; bombing, health and regeneration, and its loss when bombed
// to 0 (in the step after); the envoy bonuses other players earn on it; what
// follows an owner change. Whether it is in combat is read from its owner's
// ships there as the owner's knowledge of the body lists them, not from a
// walk over every ship in its orbit.
//
// The entity class supplies the five operations that answer from the
// planet's visual variant and the ruined forms; the galaxy steps Update
// every due tick and UpdateEnvoyBonuses on its slow callback. Every random
// draw (rings, surface and entry offsets) comes from Core's deterministic
// stream. Health and allegiance never go below 0. The saved state is the
// keys of Save in that order; the cloud layer texture, the colonised effect
// timer and the render state are not saved.
//
// What the planet's records ask of one another goes through virtual
// queries answered from the members, so a test planet can answer some of
// them itself.
//
// IPlanet (src/Game/Entity/Interfaces/) is the run-time planet: it owns the
// planet's records as members (ruin, resources, modules, bonuses, artifacts,
// planetUpgrade, in Support/) and runs colonisation, health, bombing,
// allegiance, culture takeover, envoy bonuses and the owner change. The galaxy
// steps Update and UpdateEnvoyBonuses; the entity class runs
// OnPlayerOwnerChanged from its owner-change hook and supplies the ruined
// forms and the variant's names. Its gameplay constants are
// GameplayConstants::GetPlanetRuleConstants; what it asks of the computer
// players (refresh, relationship changes, diplomatic actions, envoy limits) is
// PlayerAI's; the lost-planet record, chat line,
// empire-window pin and the galaxy view's planet render data are Galaxy hooks.
// The culture value, the culture leaders and the enemy build-rate penalty come
// from the orbit body's culture record. A planet is saved with its records as
// sub-objects; a load restores no render state. PlanetArtifacts moves its
// subject's ownership count with the owner; PlanetRuin's three timers end in
// IPlanet::MakeRuined. In the tests a TestEntity of TestKind::Planet carries
// the real interface (culture values by player, SetPlanetMeshes for the
// surface radii), and the test world records the planets' notices
// (planetNotices).

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"
#include "Game/AI/PlanetAI.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/CanColonizeStatus.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlanetResources.h"
#include "Game/Entity/Support/PlanetRuin.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cstdint>
#include <memory>

namespace Kvar
{
    class Archive;
    class Entity;
    class EntityDefName;
    class FileTexture;
    class IPlanetDefinition;
    class PlanetLayers;
    class Vector3;

    class IPlanet
    {
    public:
        // One per player that has an envoy bonus on the planet.
        class PlanetaryEnvoyBonusInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float lastUpdateTime = 0.0f;
            float lastDecayTime = 0.0f;
            float bonus = 0.0f;
            int playerIndex = -1;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The owner change's reason when the planet was lost to culture.
        static constexpr int OWNER_CHANGE_LOST_TO_CULTURE = 1;
        static constexpr int ELEVATOR_SLOT_COUNT = 7;

        IPlanet(Entity* planet, const IPlanetDefinition* definition);
        virtual ~IPlanet();
        IPlanet(const IPlanet&) = delete;
        IPlanet& operator=(const IPlanet&) = delete;

        // Supplied by the entity class: the ruined form of the index, and
        // what the current visual variant names.
        virtual void MakeRuined(int /*ruinType*/) {}
        virtual const char16_t* GetTypeNameStringID() const { return u""; }
        virtual const char16_t* GetAsteroidTemplateName() const { return u""; }
        virtual const char16_t* GetDustCloudTemplateName() const { return u""; }
        virtual Color GetCloudColor() const { return Color(0.0f, 0.0f, 0.0f, 0.0f); }

        // Answered by the planet's other records: the population the planet
        // can hold now, its module and resource-asteroid lists, a capturable
        // asteroid (the player explored the planet, and an asteroid's
        // extractor is marked capturable by its buffs and is not owned by a
        // friend of the player), the module
        // construction (0 when the type can be built now for the player;
        // the module built on the asteroid, NULL for none; a frigate that
        // builds modules joins the constructors), the first free asteroid of
        // a resource kind, the tax income per second (below 0 an upkeep),
        // the population and the extraction income of a resource.
        virtual float GetMaxPopulation() const;
        // Real seconds since the planet was made or last colonised (its colonise flash).
        float GetColonizedEffectTime() const { return m_ColonizedEffectTimer.GetElapsedTime(); }
        virtual const EntityList& GetPlanetModules() const;
        virtual const EntityList& GetResourceAsteroids() const;
        virtual bool HasCaptureableResourceAsteroid(int playerIndex) const;
        virtual int GetCanBuildModuleStatus(const EntityDefName& moduleType, int playerIndex) const;
        virtual Entity* TryBuildModule(const EntityDefName& moduleType, int playerIndex, Entity* asteroid);
        virtual void AddModuleConstructor(Entity& constructor);
        virtual Entity* FindFreeAsteroid(int resourceKind) const;
        virtual float GetTaxIncome() const;
        virtual float GetPopulation() const;
        virtual float GetExtractionIncome(int resource, int playerIndex) const;
        // The player's culture value on this orbit body, in [-1, 1] (the
        // orbit body's culture record answers it), and whether the player
        // leads the culture on either side of one of the body's planet
        // connections (the record reads the connections' leaders).
        virtual float GetPlayerCulture(int playerIndex) const;
        virtual bool IsPlayerLeadingCultureOnAConnection(int playerIndex) const;

        // The planet's records as the others read them (the bonuses count
        // from the artifact-level path, the paths add the bonuses, a completed
        // stage reveals the artifact): the planet's own members, reached
        // through virtuals so a test planet can hand in records of its own.
        virtual PlanetUpgrade* GetPlanetUpgrade() { return &planetUpgrade; }
        virtual const PlanetUpgrade* GetPlanetUpgrade() const { return &planetUpgrade; }
        virtual PlanetBonuses* GetPlanetBonuses() { return &bonuses; }
        virtual const PlanetBonuses* GetPlanetBonuses() const { return &bonuses; }
        virtual PlanetArtifacts* GetPlanetArtifacts() { return &artifacts; }
        virtual PlanetModules* GetModules() { return &modules; }
        virtual const PlanetModules* GetModules() const { return &modules; }

        // What the planet's modules and resources ask of its other records:
        // the module slots of a kind its upgrade paths grant (with the last
        // queued stage when asked), the constructor frigates they allow, its
        // enemy culture's build-rate penalty, a random offset along its up
        // axis for placing a module of the role (-1 for none; one draw of the
        // deterministic stream), its allegiance, whether it was bombed and
        // the game seconds since, the growth rate of its population path,
        // the upgrade paths' income term of a Resource, the sum of its
        // counting bonuses of a PlanetBonusType, how many of the player's
        // modules here focus on resources, and the free, forced, owner-less
        // build of a module on an asteroid (NULL for none).
        virtual float GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const;
        virtual int GetMaxModuleConstructorCount() const;
        virtual float GetEnemyCultureBuildRatePenalty() const;
        virtual Vector3 GetRandomEntryOffset(int moduleRole) const;
        virtual float GetAllegiance() const { return m_Allegiance; }
        virtual bool HasBeenBombed() const { return m_HasBeenBombed; }
        virtual float GetTimeSinceBombed() const;
        virtual float GetPopulationGrowthRate() const;
        virtual float GetUpgradeIncomeBonus(int resource) const;
        virtual float GetPlanetFloatBonus(PlanetBonusType::Enum type) const;
        virtual float GetResourceFocusScalar(int playerIndex) const;
        virtual Entity* BuildNeutralModule(const EntityDefName& moduleType, Entity* asteroid);

        // Set-up and queries.
        const IPlanetDefinition* GetPlanetDef() const { return m_pDefinition; }
        void InitNewPlanet();
        CanColonizeStatus::Enum CanColonize(int playerIndex, bool useKnowledge) const;
        bool IsEverColonizable() const;
        bool HasColonizeResearch(int playerIndex) const;
        Entity* GetRequiredColonizeResearch(int playerIndex) const;
        bool IsColonizeBlockedByEnemyStarBase(int playerIndex) const;
        float GetMaxHealth() const;
        float GetHealth() const { return m_Health; }
        float GetHealthPerc() const;
        float GetHealthRegenRate() const;
        float GetBaseAllegianceAtDistance(int jumps) const;
        float GetBaseAllegianceAtMaxDistance() const;
        float GetMaxAllegiance() const;
        float GetAllegianceRate() const { return m_AllegianceRate; }
        float GetAllegianceRateFromCulture() const;
        bool IsCultureTakeoverImminent() const;
        // Bombed a moment ago, or an attacker or module of the owner's at the
        // planet is in combat.
        bool IsInCombat() const;
        bool IsLostByBombing() const;
        float GetExperienceForDestroying() const;
        int GetJumpDistance(int playerIndex, Entity* from, Entity* to) const;
        Entity* GetOwnerHomePlanet() const;
        int GetHomePlanetDistance() const { return m_HomePlanetDistance; }
        bool HasRings() const { return m_HasRings; }
        // The developer's ring switch; the rings are otherwise drawn once, at creation.
        void SetHasRings(bool hasRings) { m_HasRings = hasRings; }
        int GetLastBomberPlayerIndex() const { return m_LastBomberPlayerIndex; }
        int GetColonizingPlayerIndex() const { return m_ColonizingPlayerIndex; }
        float GetTimeUntilColonized() const { return m_TimeUntilColonized; }
        float GetLastTimePlayerOwnerChanged() const { return m_LastTimePlayerOwnerChanged; }
        const EntityList& GetIncomingEntryVehicles() const { return m_IncomingEntryVehicles; }
        const DynamicVector<PlanetaryEnvoyBonusInfo, 1>& GetEnvoyBonusInfos() const { return m_EnvoyBonusInfos; }
        // The cloud layer texture; NULL without one.
        FileTexture* GetCloudLayerTexture() const { return m_pCloudLayerTexture; }
        // A point of the surface as an offset in galaxy axes from the centre:
        // the direction turned at random within the variance (radians, below
        // pi/2), at the shield mesh's radius or on the planet's mesh.
        GalaxyPositionOffset GetRandomSurfaceOffset(const Vector3& direction, float angleVariance,
                                                    bool useShieldRadius) const;
        // Along the planet's up axis; kind is a module role or -1.
        int GetElevatorPipCount() const;
        uint32_t GetCheckSum() const;

        // Changes.
        void StartColonizing(int playerIndex, float secondsUntilColonized, bool instant, bool runModuleSetUp);
        void OnColonized(bool runModuleSetUp);
        void AddIncomingEntryVehicle(Entity& vehicle);
        // The vehicle is released through the galaxy; one not listed is
        // reported and left alone.
        void RemoveIncomingEntryVehicle(Entity& vehicle);
        void RemoveAllIncomingEntryVehicles();
        // True when the planet's defences absorbed the bomb.
        bool ApplyBombing(Entity* bomber, float healthDamage, float populationDamage);
        void AdjustHealth(float amount);
        void AdjustAllegiance(float amount);
        void AddEnvoyBonus(int playerIndex, float amount);
        void UpdateEnvoyBonuses();
        // The planet's computer-player step (the galaxy's AI update system).
        PlanetAI& GetPlanetAI() { return m_PlanetAI; }
        void Update(float timeStep);
        void UpdateAllegiance(float timeStep);
        void UpdateCultureTakeover(float timeStep);
        void OnPlayerOwnerChanged(int oldOwnerIndex, int reason);
        void UpdateHomePlanetDistance();
        void RefreshPlayerKnowledge();

        void Load(Archive& archive);
        void Save(Archive& archive) const;

        // Render side.
        void UpdateRender(bool skipElevators);
        // With the setting "ShowMainViewIcons" or the input layer's icon key
        // state, or while the planet is under the cursor, selected or band-boxed.
        bool IsMainViewIconShown() const;

        // The scenario's name of the planet ("designName"), by which the
        // tutorials find it; set when the galaxy is built, not saved.
        const FixedString<64>& GetDesignName() const { return m_DesignName; }
        void SetDesignName(const char16_t* name) { m_DesignName = name; }

        // The index of the planet's type name in the pip clouds' table
        // (Support/PlanetTypeNameTable), given at each game's start; -1
        // before. Not saved: a loaded game's start gives it again.
        int GetTypeNameIndex() const { return m_TypeNameIndex; }
        void SetTypeNameIndex(int index) { m_TypeNameIndex = index; }

    private:
        template <class IO>
        void Transfer(IO& io);
        void ChangeRelationship(int ownerIndex, int playerIndex, float amount) const;
        void TakeBackEnvoyBonuses(int oldOwnerIndex);
        void PostOwnerChangeMessages(int oldOwnerIndex, int reason);
        // The owner's own children at the planet as the owner's knowledge of
        // it lists them; NULL where that knowledge does not answer.
        const EntityList* OwnedChildrenOf(int owner) const;
        static bool IsAnyAttackerInCombat(const EntityList& children, int owner);

        Entity* m_pPlanet;
        const IPlanetDefinition* m_pDefinition;
        FileTexture* m_pCloudLayerTexture = nullptr;
        EntityList m_IncomingEntryVehicles;
        bool m_HasBeenBombed = false;
        Timer<1> m_HasBeenBombedTimer;
        int m_LastBomberPlayerIndex = -1;
        PlanetAI m_PlanetAI;

    public:
        PlanetRuin ruin;

    private:
        Timer<1> m_BeingColonizedTimer;
        float m_TimeUntilColonized = -1.0f;
        int m_ColonizingPlayerIndex = -1;
        float m_Health = 0.0f;
        float m_Allegiance = 0.0f;
        float m_AllegianceRate = 0.0f;
        int m_HomePlanetDistance = -1;
        DynamicVector<PlanetaryEnvoyBonusInfo, 1> m_EnvoyBonusInfos;

    public:
        PlanetResources resources;
        PlanetModules modules;
        PlanetBonuses bonuses;
        PlanetArtifacts artifacts;

    private:
        Timer<0> m_ColonizedEffectTimer;
        float m_LastTimePlayerOwnerChanged = -1.0f;
        bool m_HasRings = false;
        FixedString<64> m_DesignName;
        int m_TypeNameIndex = -1;

    public:
        PlanetUpgrade planetUpgrade;

        // The galaxy view's layers of the planet (GalaxyViewData builds and
        // steps them); NULL until made. Not saved: a read galaxy builds them again.
        PlanetLayers* GetLayers() const { return m_pLayers.get(); }
        PlanetLayers& MakeLayers();

    private:
        std::unique_ptr<PlanetLayers> m_pLayers;
    };
}
