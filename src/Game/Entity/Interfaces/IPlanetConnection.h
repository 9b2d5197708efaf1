#pragma once
// A phase lane or wormhole between two orbit bodies: its two ends and its
// type. The connections themselves come with the planets.

#include "Game/Entity/Support/PlanetConnectionType.h"

namespace Kvar
{
    class Entity;

    class IPlanetConnection
    {
    public:
        virtual ~IPlanetConnection() = default;
        virtual Entity* GetEndPointA() const { return nullptr; }
        virtual Entity* GetEndPointB() const { return nullptr; }
        virtual PlanetConnectionType::Enum GetConnectionType() const { return PlanetConnectionType::Invalid; }
    };
}
