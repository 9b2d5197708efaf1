#pragma once
// Whether an entity stands on a player's side: a player of an index, or an
// entity owned by one. An enemy is such an entity that is not friendly
// (PlayerAlliance::IsEnemy), so a caller that has asked IsFriendly already
// needs only this.

namespace Kvar
{
    class Entity;

    bool HasPlayerSide(const Entity* entity);
}
