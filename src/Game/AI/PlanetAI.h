#pragma once
// A planet's computer-player step: what an owned planet decides for itself
// (its defences, its requests for help). The planet holds one and saves it
// as "planetAI"; the galaxy's AI update system steps it, one planet every 5
// ticks.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Entity;

    // Neutral until the computer players (A1-A3): the step decides nothing and the record keeps no keys.
    class PlanetAI final : public Archivable
    {
    public:
        explicit PlanetAI(Entity* planet) : m_pPlanet(planet) {}
        PlanetAI(const PlanetAI&) = delete;
        PlanetAI& operator=(const PlanetAI&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}
        void Update() {}

        Entity* GetPlanet() const { return m_pPlanet; }

    private:
        Entity* m_pPlanet;
    };
}
