#include "Game/Render/Effect/SoundAtEntity.h"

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
            sound.m_Position = GetListenerRelativePositionOfEntity(*entity, offset);
            g_SoundSystem.PlaySound(sound);
        }
        else if (sound.HasChannel())
        {
            sound.FadeTo(0.0f, data->fadeOutTime);
        }
    }
}
