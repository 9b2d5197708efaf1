#pragma once
// What placement asks of a planet module: its definition part, whose
// "placementRadius" is the module's extent. The modules come with the planets.

namespace Kvar
{
    class IPlanetModuleDefinition;

    class IPlanetModule
    {
    public:
        virtual ~IPlanetModule() = default;
        virtual const IPlanetModuleDefinition* GetPlanetModuleDefinition() const { return nullptr; }
    };
}
