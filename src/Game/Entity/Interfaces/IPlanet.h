#pragma once
// What the orbit bodies ask of a planet before the planets exist: its module
// and resource-asteroid lists and the colonisation and capture tests of the
// computer players' predicates. Each answer here is the neutral one (empty
// lists, never colonisable, nothing to capture); the planets complete it.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;
    class IPlanetDefinition;

    class IPlanet
    {
    public:
        virtual ~IPlanet() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const IPlanetDefinition* GetPlanetDef() const { return nullptr; }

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
    };
}
