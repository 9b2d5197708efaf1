#pragma once
// The gravity well and the star of an entity through its place in the
// gravity-well tree (the entity itself when it is one); NULL for no entity
// or one without a place in the tree.

namespace Kvar
{
    class Entity;

    Entity* GetEntityOrbitBody(const Entity* entity);
    Entity* GetEntityStar(const Entity* entity);
}
