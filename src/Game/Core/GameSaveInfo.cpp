#include "Game/Core/GameSaveInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Kvar
{
    void GameSaveInfo::Read(Archive& archive)
    {
        int versionNumber = 0;
        archive.ReadInt(u"versionNumber", versionNumber);
        isValid = versionNumber == VERSION_NUMBER && !archive.HasReadFailed();
        if (!isValid)
        {
            KVAR_DEBUG_PRINT(u"Ignoring old Saved File - has old version...\n");
            return;
        }
        archive.ReadString(u"browsePictureName", browsePictureName.GetData(), 256);
        archive.ReadInt(u"playerCount", playerCount);
        archive.ReadFloat(u"gameTime", gameTime);
        archive.ReadObject(u"gameOptions", gameOptions);
    }

    void GameSaveInfo::Write(Archive& archive)
    {
        int versionNumber = VERSION_NUMBER;
        archive.WriteInt(u"versionNumber", versionNumber);
        archive.WriteString(u"browsePictureName", browsePictureName.Get());
        archive.WriteInt(u"playerCount", playerCount);
        archive.WriteFloat(u"gameTime", gameTime);
        archive.WriteObject(u"gameOptions", gameOptions);
    }
}
