#include "Game/Player/PlayerPictureRef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Player/PlayerPictureSystem.h"

namespace Kvar
{
    template <class IO>
    void PlayerPictureRef::Transfer(IO& io)
    {
        UnsignedIntField(io, u"pictureIndex", pictureIndex);
        io.String(u"groupName", groupName);
    }

    void PlayerPictureRef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        m_Group.Reset();
    }

    void PlayerPictureRef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Brush* PlayerPictureRef::GetPicture(int pictureType)
    {
        const PlayerPictureSystem* system = PlayerPictureSystem::GetGameSystem();
        if (system == nullptr)
        {
            return nullptr;
        }
        const PlayerPictureGroup* group = m_Group.Resolve(*system, groupName.Get());
        return group != nullptr ? group->GetPicture(pictureIndex, pictureType) : nullptr;
    }

    void PlayerPictureRef::Set(const char16_t* newGroupName, int newIndex)
    {
        if (newGroupName != groupName.Get())
        {
            groupName = newGroupName != nullptr ? newGroupName : u"";
        }
        pictureIndex = newIndex;
        m_Group.Reset();
    }
}
