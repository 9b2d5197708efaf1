#pragma once
// The name of an entity or a definition as the local player may see it, on
// cards, messages, pings and main-view labels. A planet the local player has
// not explored, an artifact never owned and anything without a name of its
// own show the undetected name; reference entities (outside a galaxy) show
// their definition's or type's name. The answer is this machine's alone:
// never put it in a command, the sync checksum or the sync log.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Entity;
    class EntityDefName;

    using EntityDisplayName = FixedString<256>;

    // Empty for no entity.
    EntityDisplayName GetEntityDisplayName(const Entity* entity);
    // The name of the definition's reference entity for the local player.
    EntityDisplayName GetEntityDefDisplayName(const EntityDefName& defName);
}
