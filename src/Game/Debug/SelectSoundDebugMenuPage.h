#pragma once
// One group of at most 26 sounds of a sound page (the keys "a" to "z"),
// shown by the range of its positions: "0   -> 26 ". It owns its entries.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/PlaySoundDebugMenuItem.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SelectSoundDebugMenuPage final : public DebugMenuPage
    {
    public:
        static constexpr int GROUP_SIZE = 26;

        SelectSoundDebugMenuPage(DebugMenu2* menu, int soundKind, int groupIndex,
                                 const std::vector<const char16_t*>& soundNames);

        void GetDisplayText(FixedString<256>& text) const override;
        int GetGroupIndex() const { return m_GroupIndex; }

    private:
        int m_SoundKind;
        int m_GroupIndex;
        std::vector<std::unique_ptr<PlaySoundDebugMenuItem>> m_Entries;
    };
}
