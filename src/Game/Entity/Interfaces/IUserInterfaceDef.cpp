/*
 * Stores the zoom multiplier under a single key, the same for reading and writing, so saved
 * records load back.
 */
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void IUserInterfaceDef::Read(Archive& archive)
    {
        archive.ReadFloat(u"minZoomDistanceMult", m_MinZoomDistanceMult);
    }

    void IUserInterfaceDef::Write(Archive& archive)
    {
        archive.WriteFloat(u"minZoomDistanceMult", m_MinZoomDistanceMult);
    }
}
