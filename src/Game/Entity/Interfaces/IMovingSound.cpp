/*
 * Keeps a moving unit's positional sound going: Update compares the wanted sound with the one
 * held, passes a replaced one through m_prevSound to be stopped, and moves the current one along
 * with its unit.
 */
#include "Game/Entity/Interfaces/IMovingSound.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Sound/ListenerRelativePosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    IMovingSound::~IMovingSound()
    {
        // Stopped all the same, so no channel outlives its sound.
        if (!VerifyText(m_prevSound == nullptr, u"m_prevSound == NULL"))
        {
            Stop(m_prevSound);
        }
        if (!VerifyText(m_currSound == nullptr, u"m_currSound == NULL"))
        {
            Stop(m_currSound);
        }
    }

    void IMovingSound::Stop(Sound3D*& sound)
    {
        if (sound != nullptr && sound->HasChannel())
        {
            g_SoundSystem.StopSound(*sound);
        }
        // The caller's pointer is cleared even if no channel was playing; the destructor's checks
        // expect both members to be null by then.
        sound = nullptr;
    }

    void IMovingSound::StopMovingSounds()
    {
        Stop(m_prevSound);
        Stop(m_currSound);
    }

    void IMovingSound::Update()
    {
        Sound3D* sound = GetMovingSound();
        if (sound != m_currSound)
        {
            Stop(m_prevSound);
            m_prevSound = m_currSound;
            m_currSound = sound;
        }
        // Stops the replaced sound before the new one plays, so m_prevSound is null after each
        // update.
        Stop(m_prevSound);
        if (m_currSound != nullptr && m_owner != nullptr)
        {
            m_currSound->m_Position = GetListenerRelativePositionOfEntity(*m_owner, GalaxyPositionOffset());
            // A playing sound goes on; playing it again would restart it.
            if (!m_currSound->HasChannel())
            {
                g_SoundSystem.PlaySound(*m_currSound);
            }
        }
    }
}
