#pragma once
// What the orbit bodies ask of a planet before the planets exist: its module
// and resource-asteroid lists and the colonisation and capture tests of the
// computer players' predicates. Each answer here is the neutral one (empty
// lists, never colonisable, nothing to capture); the planets complete it.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Galaxy/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class IPlanetDefinition;
    class PlanetModules;
    class Vector3;
    class PlanetArtifacts;
    class PlanetBonuses;
    class PlanetUpgrade;

    class IPlanet
    {
    public:
        virtual ~IPlanet() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const IPlanetDefinition* GetPlanetDef() const { return nullptr; }
        // The string ID of the name of the planet's type (its mesh variant
        // gives it); empty until the planets give it.
        virtual const char16_t* GetTypeNameStringID() const { return u""; }
        // The population the planet can hold now; 0 until the planets give it.
        virtual float GetMaxPopulation() const { return 0.0f; }

        virtual const EntityList& GetPlanetModules() const;
        virtual const EntityList& GetResourceAsteroids() const;
        // 0 when the player may colonise the planet now, else the obstacle (1 to 7).
        virtual int CanBeColonized(int playerIndex, bool useKnowledge) const;
        // Whether the planet's definition allows colonisation at all.
        virtual bool IsEverColonizable() const { return false; }
        virtual bool HasCaptureableResourceAsteroid(int playerIndex) const;
        // The entry vehicles on their way down: a vehicle is added at its
        // launch and removed at its impact (each once).
        virtual void AddIncomingEntryVehicle(Entity& /*vehicle*/) {}
        virtual void RemoveIncomingEntryVehicle(Entity& /*vehicle*/) {}

        // What the bombers, shells, entry vehicles and creation actions ask
        // of a planet, neutral here. A point of the surface as an offset in
        // galaxy axes from the planet's centre: the direction turned at
        // random within the variance (radians, the deterministic stream), at
        // the shield's radius or on the planet's mesh; here no offset and no
        // draw.
        virtual GalaxyPositionOffset GetSurfaceOffset(const Vector3& direction, float angleVariance,
                                                      bool onShield) const;
        // Bombs the planet; true when its defences absorbed the bomb.
        virtual bool ApplyBombing(Entity* /*bomber*/, float /*damage*/, float /*populationKilled*/) { return false; }
        // Starts the colonisation by the player after the delay.
        virtual void Colonize(int /*playerIndex*/, float /*delay*/, bool /*flagA*/, bool /*flagB*/) {}
        // The module construction: 0 when the module type can be built now
        // for the player; the module built on the asteroid (NULL for none);
        // a frigate that builds modules joins the constructors.
        virtual int GetCanBuildModuleStatus(const EntityDefName& /*moduleType*/, int /*playerIndex*/) const { return 1; }
        virtual Entity* TryBuildModule(const EntityDefName& /*moduleType*/, int /*playerIndex*/, Entity* /*asteroid*/)
        {
            return nullptr;
        }
        virtual void AddModuleConstructor(Entity& /*constructor*/) {}
        // The first resource asteroid of the kind (a Resource: metal or
        // crystal) without an extractor, NULL for none.
        virtual Entity* FindFreeAsteroid(int /*resourceKind*/) const { return nullptr; }
        // What the players' economy asks of a planet, neutral here: the sum
        // of its tax income factors per second (below 0 an upkeep), its
        // current population, and what its resource extractors earn the
        // player per second of metal or crystal.
        virtual float GetTaxIncome() const { return 0.0f; }
        virtual float GetPopulation() const { return 0.0f; }
        virtual float GetExtractionIncome(int /*resource*/, int /*playerIndex*/) const { return 0.0f; }
        // Adds a signed amount to the allegiance, kept within 0 and the
        // planet's maximum (an envoy's visit); neutral here.
        virtual void AdjustAllegiance(float /*amount*/) {}
        // The planet's records that read one another (the bonuses count from
        // the artifact-level path, the paths add the bonuses, a completed
        // stage reveals the artifact); NULL until the planets give them.
        virtual PlanetUpgrade* GetPlanetUpgrade() { return nullptr; }
        virtual const PlanetUpgrade* GetPlanetUpgrade() const { return nullptr; }
        virtual PlanetBonuses* GetPlanetBonuses() { return nullptr; }
        virtual const PlanetBonuses* GetPlanetBonuses() const { return nullptr; }
        virtual PlanetArtifacts* GetPlanetArtifacts() { return nullptr; }

        // What the planet's modules ask of the planet's other records,
        // neutral here: the module slots of a kind its upgrade paths grant
        // (with the last queued stage when asked), the constructor frigates
        // they allow, a float bonus sum of its planet bonuses, its enemy
        // culture's build-rate penalty, the record of its modules (NULL for
        // none), and a random offset along its up axis for placing a module
        // of the role (-1 for none; from the deterministic stream).
        virtual float GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum /*slotType*/, bool /*useLastQueued*/) const
        {
            return 0.0f;
        }
        virtual int GetMaxModuleConstructorCount() const { return 0; }
        virtual float GetEnemyCultureBuildRatePenalty() const { return 0.0f; }
        virtual PlanetModules* GetModules() { return nullptr; }
        virtual const PlanetModules* GetModules() const { return nullptr; }
        virtual Vector3 GetRandomEntryOffset(int moduleRole) const;

        // What a planet's resources and the resource interfaces ask of the
        // rest of the planet, neutral here: its allegiance; whether it was
        // bombed and the game seconds since; a point below or above the
        // orbital plane for a new asteroid or module (a PlanetModuleRoleType
        // or -1; here none and no draw); the growth rate of its population
        // path; the upgrade paths' income term of a Resource; the sum of its
        // counting bonuses of a PlanetBonusType; how many of the player's
        // modules here focus on resources; and the free, forced, owner-less
        // build of a module on an asteroid (NULL for none).
        virtual float GetAllegiance() const { return 0.0f; }
        virtual bool HasBeenBombed() const { return false; }
        virtual float GetTimeSinceBombed() const { return 0.0f; }
        virtual float GetPopulationGrowthRate() const { return 0.0f; }
        virtual float GetUpgradeIncomeBonus(int /*resource*/) const { return 0.0f; }
        virtual float GetPlanetFloatBonus(PlanetBonusType::Enum /*type*/) const { return 0.0f; }
        virtual float GetResourceFocusScalar(int /*playerIndex*/) const { return 0.0f; }
        virtual Entity* BuildNeutralModule(const EntityDefName& /*moduleType*/, Entity* /*asteroid*/) { return nullptr; }
    };
}
