/*
 * Plays sounds at an entity, using the distance held in the main camera's visibility record. Both
 * entry points ask IsWithinThreshold first, then turn the entity's place plus the offset into a
 * position relative to the listener. The one-shot path looks its sound up by name, while the
 * looping path works on the caller's Sound3D and has to be called repeatedly to keep it in place.
 */
#include "Game/Render/Effect/SoundAtEntity.h"

#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Sound/ListenerRelativePosition.h"

namespace Kvar
{
    namespace
    {
        bool IsWithinThreshold(const Entity* entity, const SoundData& data)
        {
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                return false;
            }
            const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
            return visibility.IsDistanceToCameraValid() && visibility.m_DistanceToCamera < data.threshold;
        }
    }

    void PlaySoundAtEntity(const char16_t* soundName, const Entity* entity, const GalaxyPositionOffset& offset)
    {
        if (soundName == nullptr || soundName[0] == u'\0')
        {
            return;
        }
        const SoundData* data = g_SoundSystem.GetSoundDataPool().Find(soundName, false);
        // The range test is false for a null entity, so the dereference below is reached only with
        // a real one.
        if (data == nullptr || !IsWithinThreshold(entity, *data))
        {
            return;
        }
        g_SoundSystem.Play3D(soundName, GetListenerRelativePositionOfEntity(*entity, offset));
    }

    void UpdateLoopingSoundAtEntity(Sound3D& sound, const Entity* entity, const GalaxyPositionOffset& offset)
    {
        const SoundData* data = sound.GetSoundData();
        if (data == nullptr)
        {
            return;
        }
        if (IsWithinThreshold(entity, *data))
        {
            // Set before a possible start, so a loop that begins now begins at the entity's
            // current place.
            sound.m_Position = GetListenerRelativePositionOfEntity(*entity, offset);
            // Starting again would cut the loop and wait out its respawn and
            // fade-in time: a loop that still plays only moves, and comes
            // back up if it was fading out of range.
            if (!sound.HasChannel() && !g_SoundSystem.PlaySound(sound))
            {
                return;
            }
            g_AudioSystem.SetChannelPosition(sound.GetChannel(), sound.m_Position);
            const float fullVolume = float(AudioSystem::Constants::MAX_CHANNEL_VOLUME);
            // The target volume is compared, not the current one, so a fade-in under way is not
            // restarted by each call.
            if (sound.GetTargetVolume() < fullVolume)
            {
                sound.FadeTo(fullVolume, data->fadeInTime);
            }
        }
        else if (sound.HasChannel())
        {
            sound.FadeTo(0.0f, data->fadeOutTime);
        }
    }
}
