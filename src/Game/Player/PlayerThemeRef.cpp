/*
 * Turns a saved group name and theme index into a brush: the name is looked up in the installed
 * PlayerThemeSystem, and the group found there picks the brush. Read and Set both reset m_Group,
 * because a new name may mean another group.
 */
#include "Game/Player/PlayerThemeRef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    template <class IO>
    void PlayerThemeRef::Transfer(IO& io)
    {
        UnsignedIntField(io, u"themeIndex", themeIndex);
        io.String(u"groupName", groupName);
    }

    void PlayerThemeRef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        m_Group.Reset();
        // A group the game's themes do not hold is no theme a player
        // chose; without the game's groups (a tool, a test) the name stays.
        const PlayerThemeSystem* system = PlayerThemeSystem::GetGameSystem();
        // An empty name skips the lookup, so a reference that names no group does not fail the
        // read. The null test must stay first, as the later conditions use the system.
        if (system != nullptr && system->GetGroupCount() > 0 && !groupName.IsEmpty() &&
            system->FindGroupIndex(groupName.Get()) == -1)
        {
            archive.FailRead(u"groupName", u"The saved theme group is not loaded.");
            groupName.Clear();
        }
    }

    void PlayerThemeRef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Brush* PlayerThemeRef::GetTheme(int themeType)
    {
        const PlayerThemeSystem* system = PlayerThemeSystem::GetGameSystem();
        if (system == nullptr)
        {
            return nullptr;
        }
        const PlayerThemeGroup* group = m_Group.Resolve(*system, groupName.Get());
        return group != nullptr ? group->GetTheme(themeType, themeIndex) : nullptr;
    }

    void PlayerThemeRef::Set(const char16_t* newGroupName, int newIndex)
    {
        // This compares addresses, not text: a caller that passes this reference's own buffer does
        // not copy the string onto itself. Null is stored as an empty name.
        if (newGroupName != groupName.Get())
        {
            groupName = newGroupName != nullptr ? newGroupName : u"";
        }
        themeIndex = newIndex;
        m_Group.Reset();
    }
}
