#pragma once
// The run-time part of every planet module: its definition part, the planet
// whose gravity well holds it (NULL while detached) and, for a resource
// extractor, the asteroid it works (NULL for every other module). The
// planet's module record (PlanetModules) sets both when it builds the module
// and clears both when it lets the module go; a module destroyed while still
// attached is reported.

#include "Game/Entity/Support/PlanetModuleRoleType.h"

namespace Kvar
{
    class Archive;
    class Entity;
    class InfoCard;
    class IPlanetModuleDefinition;

    class IPlanetModule
    {
    public:
        IPlanetModule() = default;
        IPlanetModule(Entity* owner, const IPlanetModuleDefinition* definition)
            : m_pOwner(owner), m_pDefinition(definition)
        {
        }
        virtual ~IPlanetModule();
        IPlanetModule(const IPlanetModule&) = delete;
        IPlanetModule& operator=(const IPlanetModule&) = delete;

        virtual const IPlanetModuleDefinition* GetPlanetModuleDefinition() const { return m_pDefinition; }
        // The resource-asteroid lines of the module's info card.
        virtual void AddInfoCardLines(InfoCard& card) const;
        // 2 x the definition's placementRadius (0 without a definition).
        virtual float GetPlacementDiameter() const;
        virtual float GetPlacementDiameterTimesFour() const;

        // Setting the planet the module already has is reported (and done).
        // NULL detaches the module, from its asteroid as well.
        void SetPlanet(Entity* planet);
        Entity* GetPlanet() const { return m_pPlanet; }
        Entity* GetResourceAsteroid() const { return m_pResourceAsteroid; }
        void SetResourceAsteroid(Entity* asteroid) { m_pResourceAsteroid = asteroid; }

        // Whether the entity is a module of the role; NULL and entities that
        // are no module have the role -1 only.
        static bool HasRole(const Entity* entity, PlanetModuleRoleType::Enum role);
        // What the module's asteroid yields its owner per second; 0 while
        // the module is not functional or works no asteroid.
        float GetExtractionRate() const;

        // "Planet", "resourceAsteroid" (entity IDs, -1 for none).
        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        Entity* m_pOwner = nullptr;
        const IPlanetModuleDefinition* m_pDefinition = nullptr;
        Entity* m_pPlanet = nullptr;
        Entity* m_pResourceAsteroid = nullptr;
    };
}
