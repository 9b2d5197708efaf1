#pragma once
// The computer players' module building: where a planet module goes.

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class GalaxyPosition;
    class IPlanetModuleDefinition;
    class RandomStream;

    class BuildPlanetModulesAI
    {
    public:
        // A free place for a module of the type in the planet's well, drawn
        // from the stream; false, with out unchanged, when none is found.
        // Neutral until the module placement search (A7): a walk and random
        // places near the planet (IOrbitBody::FindPlacementPosition), as
        // PlanetModules::BuildRemainingCopies places copies.
        static bool FindModulePosition(const Entity& planet, const EntityDefName& moduleType,
                                       const IPlanetModuleDefinition& definition, RandomStream& stream,
                                       GalaxyPosition& out);
    };
}
