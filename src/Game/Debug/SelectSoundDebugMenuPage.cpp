/*
 * Builds one entry for each sound name it is given, in the same order, and shows the page by its
 * range of positions. The page owns the entries and hands the base page plain pointers to them.
 */
#include "Game/Debug/SelectSoundDebugMenuPage.h"

#include "Engine/String/String.h"

namespace Kvar
{
    SelectSoundDebugMenuPage::SelectSoundDebugMenuPage(DebugMenu2* menu, int soundKind, int groupIndex,
                                                       const std::vector<const char16_t*>& soundNames)
        : DebugMenuPage(menu, nullptr, true, u"Select Sound")
        , m_SoundKind(soundKind)
        , m_GroupIndex(groupIndex)
    {
        m_Entries.reserve(soundNames.size());
        for (const char16_t* name : soundNames)
        {
            m_Entries.push_back(std::make_unique<PlaySoundDebugMenuItem>(m_SoundKind, name));
            AddItem(m_Entries.back().get());
        }
    }

    void SelectSoundDebugMenuPage::GetDisplayText(FixedString<256>& text) const
    {
        // The second number is one past the group's last position and stays the same for a
        // part-filled group: group 2 shows 52 and 78 even if it holds only 5 sounds.
        String::Format(text, u"%-3d -> %-3d", m_GroupIndex * GROUP_SIZE, m_GroupIndex * GROUP_SIZE + GROUP_SIZE);
    }
}
