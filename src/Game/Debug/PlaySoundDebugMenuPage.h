#pragma once
// "Play Effect Sound", "Play Weapon Sound", "Play Dialogue Sound", "Play UI
// Sound" and "Play music": at each opening the loaded sounds of the page's
// kind, in table order, in groups of 26 (one "Select Sound" page each).

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Debug/SelectSoundDebugMenuPage.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class SoundData;

    class PlaySoundDebugMenuPage final : public DebugMenuPage
    {
    public:
        struct Kind
        {
            enum Enum : int
            {
                // 3-D, without "WEAPON_" in the name.
                Effect,
                // 3-D, with "WEAPON_".
                Weapon,
                // Flat and not streamed, by the sound's kind.
                Dialogue,
                Interface,
                // Flat and streamed.
                Music,
            };
        };

        PlaySoundDebugMenuPage(DebugMenu2* menu, const char16_t* label, int soundKind)
            : DebugMenuPage(menu, label, true)
            , m_SoundKind(soundKind)
        {
        }

        // Rebuilds the groups from the sound data, then opens the page.
        void Execute(bool forward) override;

        static bool Suits(const SoundData& sound, int soundKind);

    private:
        int m_SoundKind;
        std::vector<std::unique_ptr<SelectSoundDebugMenuPage>> m_Groups;
    };
}
