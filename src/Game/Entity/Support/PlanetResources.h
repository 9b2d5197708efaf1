#pragma once
// A planet's resource asteroids and population: only what the planet calls
// of it, answering neutrally; the real record replaces this one.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Entity;
    class PlanetResourceSetupInfo;

    class PlanetResources : public Archivable
    {
    public:
        explicit PlanetResources(Entity* planet) : m_pPlanet(planet) {}
        virtual ~PlanetResources() = default;
        PlanetResources(const PlanetResources&) = delete;
        PlanetResources& operator=(const PlanetResources&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void SetUpNewPlanet(const PlanetResourceSetupInfo&) {}
        void GrowPopulation(float) {}
        void ReducePopulation(float) {}
        void OnPlayerOwnerChanged() {}

    private:
        [[maybe_unused]] Entity* m_pPlanet;
    };
}
