#pragma once
// A frigate: the ordinary ship factories build in numbers. Its definition
// lists its roles; the role queries below ask them of any entity (an entity
// that is not a frigate has none).

namespace Kvar
{
    class Entity;
    class IFrigateDefinition;

    class IFrigate
    {
    public:
        virtual ~IFrigate() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const IFrigateDefinition* GetFrigateDef() const { return nullptr; }
        // The set-up of a frigate a ship builder or an ability has just made
        // for the player (owner, full hull and shields, antimatter,
        // abilities at the level, mobility, level mesh, weapons); the
        // frigate entity type does it.
        virtual void InitializeNewShip(int /*playerIndex*/, int /*level*/ = 0) {}
        // A reference frigate stands for the frigate a factory would build
        // (a build button's card shows it): it takes that frigate's level,
        // and nothing else of the set-up.
        virtual void UseBuiltLevel() {}
    };
}
