/*
 * Builds each player on one shared entity definition, created on first use, and passes the entity
 * itself to IPlayer.
 */
#include "Support/KitPlayer.h"

#include "Support/StandInEntities.h"

namespace Kvar::Test
{
    namespace
    {
        EntityDef& KitPlayerDef()
        {
            static StandInDef def;
            return def;
        }
    }

    KitPlayer::KitPlayer(const IPlayerDef* definition)
        : Entity(&KitPlayerDef())
        , IPlayer(this, definition)
    {
    }

    KitPlayer::~KitPlayer() = default;
}
