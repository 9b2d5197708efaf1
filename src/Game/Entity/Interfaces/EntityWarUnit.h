#pragma once
// Whether an entity counts as a war unit (a sensor ship of its gravity
// well): every capital ship, squad and star base, and a frigate unless it is
// a cargo ship that carries a cargo type.

namespace Kvar
{
    class Entity;

    bool IsEntityWarUnit(const Entity& entity);
}
