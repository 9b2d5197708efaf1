#pragma once
// What the orbit bodies ask of a planet before the planets exist: its module
// and resource-asteroid lists and the colonisation and capture tests of the
// computer players' predicates. Each answer here is the neutral one (empty
// lists, never colonisable, nothing to capture); the planets complete it.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Galaxy/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class IPlanetDefinition;
    class Vector3;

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
        // The sum of the planet's bonuses of a float type (its bonuses'
        // GetFloatBonus); none here.
        virtual float GetPlanetFloatBonus(PlanetBonusType::Enum /*type*/) const { return 0.0f; }
    };
}
