/*
 * Runs a particle simulation and a sound at an entity, either once or for as long as the owner
 * keeps it alive. Start stores the spawn data and picks a looping sound where one fits, and
 * OnStart begins the playing. A one-shot effect ends with its simulation. A kept-alive one gets
 * its simulation from KeepAlive and ends only through Stop.
 */
#include "Game/Render/Effect/AttachedEffect.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/SoundAtEntity.h"

namespace Kvar
{
    AttachedEffect::~AttachedEffect()
    {
        // Whatever still plays fades out in the sound system's hands; the
        // sound also leaves the playing list here, so nothing there points
        // at this effect once it is gone.
        if (m_LoopingSound.GetSoundData() != nullptr)
        {
            g_SoundSystem.CreateManagedSound(m_LoopingSound);
        }
    }

    bool AttachedEffect::IsAcceptedByCulling(const SpawnInfo& spawnInfo)
    {
        // The culling mark is looked up only when the spawn data does not force the creation.
        return spawnInfo.alwaysCreate ||
               EffectCulling::IsMarked(EffectCulling::Mark::Examined, spawnInfo.entity, nullptr);
    }

    void AttachedEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        // OnStart, Update and KeepAlive work from this copy, after the caller's spawn data may be
        // gone.
        m_SpawnInfo = spawnInfo;
        m_Simulation.Init(spawnInfo.entity, spawnInfo.offset, spawnInfo.orientation, spawnInfo.keptAlive,
                          spawnInfo.overrideColor, spawnInfo.useShipPhysics, spawnInfo.useDistanceToTarget);
        if (NeedsToBeKeptAlive() && spawnInfo.soundName != nullptr && spawnInfo.soundName[0] != u'\0')
        {
            SoundData* data = g_SoundSystem.GetSoundDataPool().Find(spawnInfo.soundName, false);
            // A sound that is not found or not 3D leaves the looping sound without data, and
            // OnStart then plays it by name instead.
            if (data != nullptr && data->Is3D())
            {
                m_LoopingSound.SetSoundData(data);
            }
        }
    }

    void AttachedEffect::OnStart()
    {
        // Only the one-shot case starts the simulation here; a kept-alive effect waits for
        // KeepAlive.
        if (!NeedsToBeKeptAlive())
        {
            if (m_SpawnInfo.definition != nullptr)
            {
                m_Simulation.Start(*m_SpawnInfo.definition, 0.0f);
            }
            PlaySoundAtEntity(m_SpawnInfo.soundName, m_SpawnInfo.entity, m_SpawnInfo.offset);
        }
        else if (m_LoopingSound.GetSoundData() != nullptr)
        {
            UpdateLoopingSoundAtEntity(m_LoopingSound, m_SpawnInfo.entity, m_SpawnInfo.offset);
        }
        else
        {
            PlaySoundAtEntity(m_SpawnInfo.soundName, m_SpawnInfo.entity, m_SpawnInfo.offset);
        }
    }

    void AttachedEffect::Update(float)
    {
        // Only the looping sound needs work here, to follow the entity.
        if (NeedsToBeKeptAlive() && m_LoopingSound.GetSoundData() != nullptr)
        {
            UpdateLoopingSoundAtEntity(m_LoopingSound, m_SpawnInfo.entity, m_SpawnInfo.offset);
        }
    }

    bool AttachedEffect::IsFinished() const
    {
        // A kept-alive effect does not count as finished when its simulation runs out, because
        // KeepAlive can start it again.
        return NeedsToBeKeptAlive() ? m_IsStopped : !m_Simulation.IsRunning();
    }

    void AttachedEffect::KeepAlive()
    {
        // Calls during the start delay are ignored, so the owner may call this from the beginning
        // without cutting the delay short.
        if (!m_IsStarted)
        {
            return;
        }
        Verify(NeedsToBeKeptAlive());
        if (m_SpawnInfo.definition != nullptr)
        {
            m_Simulation.StartAndKeepAlive(*m_SpawnInfo.definition, 0.0f);
        }
        if (m_LoopingSound.GetSoundData() != nullptr)
        {
            UpdateLoopingSoundAtEntity(m_LoopingSound, m_SpawnInfo.entity, m_SpawnInfo.offset);
        }
    }

    void AttachedEffect::Stop()
    {
        if (m_Simulation.IsRunning())
        {
            m_Simulation.Stop();
        }
        // Set even if no simulation was running, since a kept-alive effect with only a sound would
        // otherwise never finish. The sound itself is handed over in the destructor.
        m_IsStopped = true;
    }
}
