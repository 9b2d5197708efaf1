#pragma once
// The mark of a fleet; its members and formation come with the fleets. The
// entity ordering only asks whether an entity is one.

namespace Kvar
{
    class IFleet
    {
    public:
        virtual ~IFleet() = default;
    };
}
