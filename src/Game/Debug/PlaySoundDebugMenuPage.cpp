/*
 * Sorts the loaded sounds by kind and splits those of one kind into pages of limited size. Each
 * opening throws the old pages away, walks the sound table, fills a group and closes it into a
 * page when full, then lets the base class open the result.
 */
#include "Game/Debug/PlaySoundDebugMenuPage.h"

#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"

#include <string_view>

namespace Kvar
{
    bool PlaySoundDebugMenuPage::Suits(const SoundData& sound, int soundKind)
    {
        const bool isWeapon = std::u16string_view(sound.name.Get()).find(u"WEAPON_") != std::u16string_view::npos;
        // Only flat sounds are split by streaming; a streamed 3-D sound still counts as an effect
        // or weapon.
        const bool isFlatSample = !sound.Is3D() && !sound.IsStreaming();
        switch (soundKind)
        {
        case Kind::Effect:
            return sound.Is3D() && !isWeapon;
        case Kind::Weapon:
            return sound.Is3D() && isWeapon;
        case Kind::Dialogue:
            return isFlatSample && sound.type == SoundType::Dialogue;
        case Kind::Interface:
            return isFlatSample && sound.type == SoundType::UI;
        case Kind::Music:
            return !sound.Is3D() && sound.IsStreaming();
        default:
            return false;
        }
    }

    void PlaySoundDebugMenuPage::Execute(bool forward)
    {
        // The items point at pages that m_Groups owns, so they are cleared first and never outlive
        // them.
        m_Items.Clear();
        m_Groups.clear();
        SoundDataPool& pool = g_SoundSystem.GetSoundDataPool();
        std::vector<const char16_t*> group;
        group.reserve(SelectSoundDebugMenuPage::GROUP_SIZE);
        const auto close = [this, &group] {
            // The page number is the count before the push, so the first page gets 0. Owning pages
            // by pointer keeps their addresses steady when the vector grows, which the added items
            // rely on.
            m_Groups.push_back(
                std::make_unique<SelectSoundDebugMenuPage>(m_pMenu, m_SoundKind, int(m_Groups.size()), group));
            AddItem(m_Groups.back().get());
            group.clear();
        };
        for (int index = 0; index < pool.Size(); ++index)
        {
            const SoundData* sound = pool.At(index);
            if (sound == nullptr || !Suits(*sound, m_SoundKind))
            {
                continue;
            }
            group.push_back(sound->name.Get());
            if (int(group.size()) == SelectSoundDebugMenuPage::GROUP_SIZE)
            {
                close();
            }
        }
        // The last, partly filled group: 60 sounds give pages of 26, 26 and 8, while 52 give two
        // pages and no empty third.
        if (!group.empty())
        {
            close();
        }
        DebugMenuPage::Execute(forward);
    }
}
