#pragma once
// One sound of a "Select Sound" page: effect and weapon sounds play at the
// sub-selected entity, dialogue and interface sounds play flat, music
// becomes the current track. Its label is its own copy of the sound's name,
// so a reload of the sound data leaves it valid.

#include "Engine/Debug/DebugMenuItem2.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class PlaySoundDebugMenuItem final : public DebugMenuItem2
    {
    public:
        PlaySoundDebugMenuItem(int soundKind, const char16_t* soundName);
        PlaySoundDebugMenuItem(const PlaySoundDebugMenuItem&) = delete;
        PlaySoundDebugMenuItem& operator=(const PlaySoundDebugMenuItem&) = delete;

        void Execute(bool forward) override;

    private:
        int m_SoundKind;
        FixedString<256> m_SoundName;
    };
}
