/*
 * Turns a sound's own volume into the volume its channel gets. FadeTo either sets a rate for later
 * steps or applies the new volume at once; ApplyVolume then scales it through
 * CalculateActualVolume and passes on changes only.
 */
#include "Engine/Sound/Sound.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"

namespace Kvar
{
    Sound::~Sound()
    {
        Verify((m_IsManagedBySoundSystem && m_Channel == -1) || !m_IsManagedBySoundSystem);
    }

    // The sound data, the kind and the last actual volume are not copied, so the receiver needs
    // its data set separately. Afterwards both sounds hold the same channel number.
    void Sound::CopyState(const Sound& other)
    {
        m_Channel = other.m_Channel;
        m_Volume = other.m_Volume;
        m_TargetVolume = other.m_TargetVolume;
        m_FadeRate = other.m_FadeRate;
        m_IsManagedBySoundSystem = other.m_IsManagedBySoundSystem;
    }

    void Sound::FadeTo(float destination, float seconds)
    {
        VerifyText(destination <= float(AudioSystem::Constants::MAX_CHANNEL_VOLUME),
                   u"destination <= AudioSystem::Constants::MAX_CHANNEL_VOLUME");
        m_TargetVolume = destination;
        const float difference = destination - m_Volume;
        if (seconds != 0.0f && Math::Abs(difference) >= 0.1f)
        {
            // The sign gives the direction: from 127.5 to 0 in 2 seconds is -63.75 per second.
            m_FadeRate = difference / seconds;
            return;
        }
        m_FadeRate = 0.0f;
        m_Volume = destination;
        ApplyVolume();
    }

    float Sound::CalculateActualVolume(float volume) const
    {
        if (!Verify(m_pSoundData != NULL))
        {
            return 0.0f;
        }
        const int type = m_pSoundData->type;
        // A sound of no known type (an unknown "type" text) has no group and is silent.
        if (type < 0 || type >= SoundType::EnumSize)
        {
            return 0.0f;
        }
        float group = g_SoundSystem.GetGroupVolume(type) * g_SoundSystem.GetGroupScale(type);
        if (m_Kind == Kind::Music && m_pSoundData->name == g_MusicSystem.GetFrontEndTrackName())
        {
            group = Math::Min(1.0f, Math::Max(0.0f, 2.0f * group));
        }
        // Rounding up keeps a faint sound from dropping to 0: group 0.5 and volume 127.5 give
        // 63.75, so 64.
        return float(Math::Ceil(group * volume));
    }

    void Sound::ApplyVolume()
    {
        if (m_pSoundData == NULL)
        {
            return;
        }
        // m_ActualVolume starts at -1, so the first volume worked out, even 0, reaches the
        // channel.
        const float actual = CalculateActualVolume(m_Volume);
        if (actual != m_ActualVolume)
        {
            m_ActualVolume = actual;
            g_AudioSystem.SetChannelVolume(m_Channel, int(actual));
        }
    }

    void Sound3D::CopyFrom(const Sound3D& other)
    {
        CopyState(other);
        m_Position = other.m_Position;
        m_Offset = other.m_Offset;
        m_IsAtEntity = other.m_IsAtEntity;
    }
}
