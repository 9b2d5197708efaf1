#pragma once
// The part of a player that books every change of its stocks under the
// reason for it, as far as the entity interfaces call it before the players
// exist. Nothing is booked here; the players complete this class.

#include "Game/Entity/Support/Resource.h"
#include "Game/Player/ResourceChangeContext.h"

namespace Kvar
{
    class PlayerStats
    {
    public:
        virtual ~PlayerStats() = default;

        // A gain (amount above 0) or a loss of one resource; a context of -1 books nothing.
        virtual void AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount);
    };
}
