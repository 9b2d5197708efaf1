#pragma once
// A picture as players and setup slots hold it: a group name and an index,
// resolved to a brush of the game's picture system on use (the group cached
// as PlayerBrushGroupCache says). The brush belongs to the group.
//
// Saved: "pictureIndex" (an unsigned int, the same four bytes: -1 comes back), then
// "groupName".

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Player/PlayerBrushGroupCache.h"

namespace Kvar
{
    class Brush;

    class PlayerPictureRef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Another group and index: the reference resolves again on its next use.
        void Set(const char16_t* newGroupName, int newIndex);

        // NULL without a system, a group of that name or brushes of that
        // type; a negative index picks from the end (PlayerPictureGroup).
        Brush* GetPicture(int pictureType);

        int pictureIndex = -1;
        FixedString<256> groupName;

    private:
        template <class IO>
        void Transfer(IO& io);

        PlayerBrushGroupCache m_Group;
    };
}
