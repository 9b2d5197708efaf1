#pragma once
// The mark of a frigate; its state and operations come with the ship roles.

namespace Kvar
{
    class IFrigateDefinition;

    class IFrigate
    {
    public:
        virtual ~IFrigate() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const IFrigateDefinition* GetFrigateDef() const { return nullptr; }
        // The set-up of a frigate a ship builder has just made for the player
        // (the frigate entity type fills it).
        virtual void InitializeNewShip(int /*playerIndex*/) {}
    };
}
