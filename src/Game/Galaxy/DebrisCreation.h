#pragma once
// One debris piece of a dead entity, as the galaxy's debris system makes it
// for each mesh name ChooseDebrisMeshes gives: when the dead entity is in an
// orbit body (or is one), a "Debris" entity from the galaxy's CreateEntity,
// with the dead entity's basis made orthonormal again, started with the mesh,
// given the dead entity's owner and made a child of the orbit body.

namespace Kvar
{
    class Entity;
    class Galaxy;

    // NULL outside an orbit body, or when the galaxy makes no piece; a
    // definition whose entity is no debris piece is reported and released.
    Entity* CreateDebrisPiece(Galaxy& galaxy, Entity& deadEntity, const char16_t* meshName);
}
