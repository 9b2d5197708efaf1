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
        // The culture points a normal player holds on the side flowing from
        // end point A (or B); none until culture flows.
        virtual float GetCulturePoints(int /*playerIndex*/, bool /*fromEndPointA*/) const { return 0.0f; }
    };
}
