/*
 * Stores a picture choice as plain data, a group name and an index, and turns it into a brush only
 * when one is asked for. The resolved group is cached, so each method here that changes the name
 * also resets the cache. Loading additionally checks the name against the groups of the game.
 */
#include "Game/Player/PlayerPictureRef.h"

#include "Engine/Archive/Archive.h"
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
        // The name may just have changed, and a group cached for the old one would be wrong.
        m_Group.Reset();
        // A group the game's pictures do not hold is no picture a player
        // chose; without the game's groups (a tool, a test) the name stays.
        const PlayerPictureSystem* system = PlayerPictureSystem::GetGameSystem();
        if (system != nullptr && system->GetGroupCount() > 0 && !groupName.IsEmpty() &&
            system->FindGroupIndex(groupName.Get()) == -1)
        {
            archive.FailRead(u"groupName", u"The saved picture group is not loaded.");
            // Only the name is dropped; the index stays as it was read.
            groupName.Clear();
        }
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
        // Compares addresses, not text: a caller may pass this reference's own name to change just
        // the index, and copying the buffer onto itself is avoided.
        if (newGroupName != groupName.Get())
        {
            groupName = newGroupName != nullptr ? newGroupName : u"";
        }
        pictureIndex = newIndex;
        m_Group.Reset();
    }
}
