#pragma once
// The planet modules of a planet's gravity well: only what the planet calls
// of them, answering neutrally; the real record replaces this one.

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlanetModules : public Archivable
    {
    public:
        explicit PlanetModules(Entity* planet) : m_pPlanet(planet) {}
        virtual ~PlanetModules() = default;
        PlanetModules(const PlanetModules&) = delete;
        PlanetModules& operator=(const PlanetModules&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        void UpdateResourceFocus() {}
        void UpdateModuleConstructors() {}
        void UpdateConstruction(float) {}
        void OnPlanetOwnerChanged(int) {}
        uint32_t GetCheckSum() const { return 0; }

    private:
        [[maybe_unused]] Entity* m_pPlanet;
    };
}
