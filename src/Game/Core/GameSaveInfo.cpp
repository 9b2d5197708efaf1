/*
 * Moves a saved game's header through an archive, with the same keys in the same order in both
 * directions, so a new field has to be added to both methods. Reading stops after a version
 * outside the range, so isValid must be tested before the other fields are used.
 */
#include "Game/Core/GameSaveInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Kvar
{
    void GameSaveInfo::Read(Archive& archive)
    {
        // Zero lies below the oldest version, 22, so a number left from an earlier read cannot
        // pass the range test.
        versionNumber = 0;
        archive.ReadInt(u"versionNumber", versionNumber);
        isValid = versionNumber >= OLDEST_READ_VERSION && versionNumber <= VERSION_NUMBER && !archive.HasReadFailed();
        if (!isValid)
        {
            KVAR_DEBUG_PRINT(u"Ignoring old Saved File - has old version...\n");
            return;
        }
        archive.ReadString(u"browsePictureName", browsePictureName.GetData(), 256);
        archive.ReadInt(u"playerCount", playerCount);
        archive.ReadFloat(u"gameTime", gameTime);
        archive.ReadObject(u"gameOptions", gameOptions);
        // What follows the header was written without the later keys.
        archive.SetOmitsLaterValues(versionNumber < VERSION_NUMBER);
    }

    void GameSaveInfo::Write(Archive& archive)
    {
        int version = VERSION_NUMBER;
        archive.WriteInt(u"versionNumber", version);
        archive.WriteString(u"browsePictureName", browsePictureName.Get());
        archive.WriteInt(u"playerCount", playerCount);
        archive.WriteFloat(u"gameTime", gameTime);
        archive.WriteObject(u"gameOptions", gameOptions);
    }
}
