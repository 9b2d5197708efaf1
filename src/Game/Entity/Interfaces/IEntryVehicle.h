#pragma once
// An entry vehicle as its atmosphere entry effect sees it: the entity it
// descends to and the depth of that entity's atmosphere. Entry vehicles
// complete this interface.

namespace Kvar
{
    class Entity;

    class IEntryVehicle
    {
    public:
        virtual ~IEntryVehicle() = default;

        // NULL while it has none.
        virtual Entity* GetTargetEntity() const = 0;
        // From the target's surface to where the atmosphere starts; above 0.
        virtual float GetAtmosphereDistance() const = 0;
    };
}
