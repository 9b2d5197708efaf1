#pragma once
// A planet's population and the resource asteroids of its gravity well.
//
// A new planet starts with a share of its maximum population and spawns its
// metal and crystal asteroids (some carrying a neutral extractor that
// players can capture) from its type's set-up, drawing from Core's
// deterministic stream in a fixed order so that the same seed builds the
// same galaxy: per spawn the count, then per asteroid for every placement
// try the distance, the angle's spread, the angle and the entry offset, and
// last the asteroid's turn. During the game the population grows (slower
// while recently bombed, never above the maximum), the asteroids follow the
// planet's owner (their extractors keep theirs), and removed asteroids are
// forgotten (the planet system has the asteroids forget a released extractor).
//
// Saved: "resourceAsteroids" (entity IDs), "population". The asteroid
// entities belong to the galaxy.
//
// The planet's other records sit beside PlanetModules in
// src/Game/Entity/Support/: PlanetResources (starting population, the resource
// asteroids spawned with their fixed order of draws, growth, extraction
// income) with TaxIncomeFactors; PlanetUpgradePath and PlanetUpgrade (six
// paths of stages queued, paid, completed and cancelled with refunds; slot
// counts, constructor maximum, population cap, infrastructure, income bonuses,
// artifact levels); PlanetBonuses (the bonus entities a planet reveals by
// upgrade level, summed as factors). Each is built standalone from its planet
// entity and reads the planet through IPlanet's queries, which answer
// neutrally until the planet holds them as members; a test planet answers them
// from fields or from a record the test gives it. The resource interfaces
// (IResourceAsteroid, IRefinery, ITradePort, IModuleConstructor) hold their
// run-time links and saved keys; the economy's rates read their income.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class PlanetResourceAsteroidSetupInfo;
    class PlanetResourceSetupInfo;

    class PlanetResources : public Archivable
    {
    public:
        explicit PlanetResources(Entity* planet) : m_pPlanet(planet) {}
        PlanetResources(const PlanetResources&) = delete;
        PlanetResources& operator=(const PlanetResources&) = delete;

        // The starting population, then the metal, crystal, neutral metal
        // and neutral crystal spawns, each limited to what the total leaves.
        void SetUpNewPlanet(const PlanetResourceSetupInfo& info);
        // How many asteroids were spawned (0 when none).
        int SpawnResourceAsteroids(const EntityDefName& asteroidDefName, const PlanetResourceAsteroidSetupInfo& setup,
                                   float angleVariance, bool withNeutralExtractor, int limit);

        // The listed asteroids of the Resource without an extractor; the first in list order.
        int CountAsteroidsWithoutExtractor(int resource) const;
        Entity* FindAsteroidWithoutExtractor(int resource) const;
        // What the player's working extractors here yield per second of the
        // Resource, plus, for the planet's owner, the upgrade paths' income of it.
        float GetExtractionIncome(int resource, int playerIndex) const;

        void GrowPopulation(float seconds);
        void ReducePopulation(float amount);
        // Adds up to the maximum; a population above it comes down to it.
        void AddPopulation(float amount, float maximum);
        float GetPopulation() const { return m_Population; }
        const EntityList& GetResourceAsteroids() const { return m_ResourceAsteroids; }

        void OnPlayerOwnerChanged();
        // A released asteroid leaves the list.
        void RemoveAsteroid(Entity& asteroid);

        // The number of asteroids plus the population's checksum.
        uint32_t GetCheckSum() const;
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        template <class IO>
        void Transfer(IO& io);
        void PlaceAsteroid(Entity& asteroid, float angleVariance);
        void BuildNeutralExtractor(Entity& asteroid);

        Entity* m_pPlanet;
        EntityList m_ResourceAsteroids;
        float m_Population = 0.0f;
    };
}
