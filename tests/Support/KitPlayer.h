#pragma once
// A player entity that is nothing but an IPlayer, for tests of the player
// object until the players have their entity class: built with a race
// definition (or none) and, in a world, added like any entity.

#include "Game/Entity/Entity.h"
#include "Game/Player/IPlayer.h"

namespace Kvar::Test
{
    class KitPlayer final : public Entity, public IPlayer
    {
    public:
        explicit KitPlayer(const IPlayerDef* definition = nullptr);
        ~KitPlayer() override;
        KVAR_ENTITY_ACCESSORS(IPlayer)
    };
}
