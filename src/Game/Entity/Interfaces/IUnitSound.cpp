/*
 * Plays a random voice line of the asked kind and stores what it chose, which the next call
 * compares with its own draw.
 */
#include "Game/Entity/Interfaces/IUnitSound.h"

#include "Engine/Core/Core.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"

namespace Kvar
{
    void IUnitSound::PickSoundIndex(UnitSoundType::Enum type)
    {
        if (m_pDefinition == nullptr || type < 0 || type >= UnitSoundType::EnumSize)
        {
            return;
        }
        const IUnitSoundDefinition::SoundsVector& sounds = m_pDefinition->GetSounds(type);
        const int count = sounds.Size();
        if (count == 0)
        {
            return;
        }
        int index = g_Core.GetRandomStream().RandomInt(0, count - 1);
        // With 3 sounds and index 2 drawn again, (2 + 1) % 3 gives 0; a lone sound wraps to itself
        // and repeats.
        if (type == m_LastSoundType && index == m_LastSoundIndex)
        {
            index = (index + 1) % count;
        }
        m_LastSoundIndex = index;
        m_LastSoundType = type;
        g_SoundSystem.PlayStereo(sounds[index].GetName());
    }
}
