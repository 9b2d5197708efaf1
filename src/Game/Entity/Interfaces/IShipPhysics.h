#pragma once
// The mark of an entity that steers by its own engines. The buff modifier
// getters ask only whether an entity has one; steering physics completes
// this interface.

namespace Kvar
{
    class IShipPhysics
    {
    public:
        virtual ~IShipPhysics() = default;
    };
}
