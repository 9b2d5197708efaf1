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
        // A frigate made by an ability starts for the player at the level;
        // the frigates fill it.
        virtual void InitializeNewShip(int /*playerIndex*/, int /*level*/) {}
    };
}
