#pragma once
// An entity's linear velocity in units per second, for the debug drawing of
// collisions and the motion helpers. Each entity type answers from its own
// motion state.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class ILinearVelocity
    {
    public:
        virtual ~ILinearVelocity() = default;
        virtual Vector3 GetLinearVelocity() const = 0;
    };
}
