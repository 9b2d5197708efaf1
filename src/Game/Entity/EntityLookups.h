#pragma once
// The look-ups nearly every rule makes from an entity: its galaxy and the
// players behind it. Each answers NULL where the entity or the player is
// missing, so callers skip their step instead of guarding each call.

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;

    // The entity's galaxy; an entity not (or no longer) in one falls back on
    // the running galaxy, as the rules read the game's constants through it.
    Galaxy* GalaxyOf(const Entity* entity);

    // The player part of a player entity.
    IPlayer* PlayerOf(Entity* playerEntity);
    const IPlayer* PlayerOf(const Entity* playerEntity);

    // The player part of the entity's owner.
    IPlayer* OwnerPlayerOf(const Entity* entity);
}
