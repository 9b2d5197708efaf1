/*
 * Reads the default picture group's name from an archive by its label; a write is merely reported
 * through Verify.
 */
#include "Game/Player/PlayerPicturesDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void PlayerPicturesDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"defaultPlayerPictureGroupName", defaultPlayerPictureGroupName);
    }

    void PlayerPicturesDef::Write(Archive&)
    {
        Verify(false);
    }
}
