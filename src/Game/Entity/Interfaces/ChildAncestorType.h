#pragma once
// The kind of ancestor the gravity-well tree's searches look for: an entity
// with an IStar, an IPlanet or an IOrbitBody.

namespace Kvar
{
    namespace ChildAncestorType
    {
        enum Enum
        {
            Star = 0,
            Planet = 1,
            OrbitBody = 2,
        };

        // Whether the entity is of the kind; an unknown kind is reported and is no kind.
        bool IsOfType(const class Entity& entity, int kind);
    }
}
