/*
 * Loads and stores the two shadow bounds; both directions use the same keys in the same order and
 * must change together.
 */
#include "Game/Entity/Interfaces/IRenderDefinition.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void IRenderDefinition::Read(Archive& archive)
    {
        archive.ReadFloat(u"minShadow", minShadow);
        archive.ReadFloat(u"maxShadow", maxShadow);
    }

    void IRenderDefinition::Write(Archive& archive)
    {
        archive.WriteFloat(u"minShadow", minShadow);
        archive.WriteFloat(u"maxShadow", maxShadow);
    }
}
