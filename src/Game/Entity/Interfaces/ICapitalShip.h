#pragma once
// The mark of a capital ship; its state and operations come with the ship
// roles. The tree files capital ships into their own list by it.

namespace Kvar
{
    class ICapitalShipDefinition;

    class ICapitalShip
    {
    public:
        virtual ~ICapitalShip() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const ICapitalShipDefinition* GetCapitalShipDef() const { return nullptr; }

        // The ship's experience level (0 until the ship roles give it one).
        virtual int GetExperienceLevel() const { return 0; }
    };
}
