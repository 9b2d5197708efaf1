/*
 * Reads and writes one float under the same key both ways, so Read takes back what Write puts out.
 */
#include "Game/Entity/Interfaces/IEnvoyDef.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void IEnvoyDef::Read(Archive& archive)
    {
        archive.ReadFloat(u"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
    }

    void IEnvoyDef::Write(Archive& archive)
    {
        archive.WriteFloat(u"allegianceDecreasePerRoundtrip", allegianceDecreasePerRoundtrip);
    }
}
