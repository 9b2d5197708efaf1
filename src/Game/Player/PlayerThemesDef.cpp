/*
 * Reads the theme definition in a fixed order, two group names and then two theme indexes.
 * PlayerThemeSystem::Load calls for this before it looks the two names up among its loaded groups.
 */
#include "Game/Player/PlayerThemesDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void PlayerThemesDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"defaultPlayerThemeGroupName", defaultPlayerThemeGroupName);
        io.String(u"specialPlayerThemeGroupName", specialPlayerThemeGroupName);
        UnsignedIntField(io, u"unownedThemeIndex", unownedThemeIndex);
        UnsignedIntField(io, u"unknownThemeIndex", unknownThemeIndex);
    }

    void PlayerThemesDef::Write(Archive&)
    {
        Verify(false);
    }
}
