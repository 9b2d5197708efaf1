/*
 * Starts sounds on device channels, keeps them in one list and steps that list each update until
 * they end. A sound played by name is looked up, allocated from the pool and marked managed; an
 * owner's sound comes with its data, and both routes meet in PlaySoundWithFade. AddToPlaying and
 * RemoveFromPlaying are the list's only ways in and out and keep the dialogue flag in step with
 * it. A channel of -1 means that a sound holds none. Sounds have to be stopped before the data is
 * released, because stopping reports to the data.
 */
#include "Engine/Sound/SoundSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/SafeNew.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MovingSoundUpdater.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundDebugOptions.h"
#include "Engine/Sound/SoundListener.h"
#include "Engine/Sound/SoundPauseState.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    namespace
    {
        // Indexed by the InterfaceSound values, so the order here must follow that enum. A kind
        // added there without a name here would leave a null pointer at its index.
        constexpr const char16_t* INTERFACE_SOUND_NAMES[SoundSystem::InterfaceSound::Count] = {
            u"BUTTONPRESS",
            u"BUTTONHOVER",
            u"WINDOWOPEN",
            u"WINDOWCLOSE",
        };

        // The volume setting of each group, in SoundType order.
        constexpr int VOLUME_SETTINGS[SoundType::EnumSize] = {
            Settings::Index::SoundMusicVolume,
            Settings::Index::SoundEffectVolume,
            Settings::Index::SoundDialogueVolume,
            Settings::Index::SoundUIVolume,
        };

        // A group volume moves at most this far per update: 0 to 1 in 150 updates.
        constexpr float GROUP_VOLUME_STEP = 0.0066666664f;

        // The stress test plays a burst of this many draws every this many frame ticks.
        constexpr int RANDOM_SOUND_INTERVAL = 30;
        constexpr int RANDOM_SOUNDS_PER_BURST = 40;

        // A sound without data belongs to no type, so it counts neither as music nor as pausable.
        bool IsOfType(const Sound* sound, SoundType::Enum type)
        {
            return sound->GetSoundData() != nullptr && sound->GetSoundData()->type == type;
        }
    }

    SoundSystem::SoundSystem() = default;

    SoundSystem::~SoundSystem()
    {
        // The destructor stops nothing itself, so ShutDown or StopAll has to run first.
        VerifyText(m_SoundsBeingPlayed.Size() == 0, u"m_SoundsBeingPlayed.Size() == 0");
        // The pool's destructor reports managed sounds that never came back.
        SafeDelete(m_pSoundPool);
    }

    void SoundSystem::LoadSoundData()
    {
        m_SoundDataPool.LoadMusic();
        m_SoundDataPool.LoadEffects();
        m_SoundDataPool.LoadDialogue();
        m_SoundDataPool.LinkAlternateGroups();
    }

    void SoundSystem::Reload()
    {
        // Stopping comes first because Stop calls OnStopped on each sound's data, which must still
        // exist at that point.
        StopAll();
        m_SoundDataPool.ReleaseAll();
        LoadSoundData();
    }

    void SoundSystem::ShutDown()
    {
        StopAll();
        m_SoundDataPool.ReleaseAll();
        // From here on the members return to their initial values. The installed interfaces and
        // the sound pool are kept, so a later start can use them without installing them again.
        m_IsWindowHidden = false;
        m_IsWindowFocused = false;
        m_PlayInterfaceSounds = true;
        m_IsDialoguePlaying = false;
        m_IsGamePaused = false;
        m_VolumesChanged = false;
        m_pHoverWindow = nullptr;
        m_pLastHoverWindow = nullptr;
        m_ForcePlay = false;
        m_IsStressTestOn = false;
        for (float& volume : m_GroupVolume)
        {
            volume = 0.0f;
        }
        // A negative time makes the next update count 0 seconds, so the time between a shut-down
        // and a restart never reaches a fade.
        m_LastUpdateTime = -1.0f;
    }

    void SoundSystem::Update()
    {
        if (!g_AudioSystem.IsStarted())
        {
            return;
        }
        // The new state is stored before the sweep, which therefore already holds or resumes fades
        // in this update. The channels themselves are paused or resumed at the end, once the sweep
        // has dropped sounds that lost their channel.
        const bool isPaused = ReadPausedState();
        if (isPaused != m_IsGamePaused)
        {
            m_IsGamePaused = isPaused;
            m_VolumesChanged = true;
        }
        VerifyText(m_SoundsBeingPlayed.Size() <= MAX_NUM_SOUNDS, u"m_SoundsBeingPlayed.Size() <= MAX_NUM_SOUNDS");
        if (m_pDebugOptions != nullptr && m_pDebugOptions->IsStopAllSoundsRequested())
        {
            m_pDebugOptions->ClearStopAllSoundsRequest();
            StopAll();
        }
        if (m_IsStressTestOn)
        {
            DebugPlayRandomSounds();
        }
        // Runs before the sweep, so the channel volumes applied there already use this update's
        // group volumes.
        ApproachGroupVolumes();

        // The three intervals count frame ticks: with the defaults, moving sounds update at ticks
        // 0, 50, 100 and so on, while the channel count and the sweep run on every tick.
        const int tick = g_TimeSystem.GetTick();
        if (tick % m_MovingSoundInterval == 0 && m_pMovingSounds != nullptr)
        {
            m_pMovingSounds->UpdateMovingSounds();
        }
        if (tick % m_ChannelCountInterval == 0 && m_SoundsBeingPlayed.Size() > 0)
        {
            g_AudioSystem.UpdatePlayingChannelCount();
        }
        if (tick % m_StopInterval == 0)
        {
            const float now = g_TimeSystem.GetRealTime();
            // The first update has no earlier time and counts 0 seconds, and so does a clock that
            // went backwards. With a last time of 10.0 and now 10.5, fades advance by 0.5 seconds.
            const float elapsed = m_LastUpdateTime < 0.0f ? 0.0f : Math::Max(0.0f, now - m_LastUpdateTime);
            m_LastUpdateTime = now;
            Sweep(elapsed);
        }
        if (m_VolumesChanged)
        {
            m_VolumesChanged = false;
            ApplyPausedState();
        }
    }

    bool SoundSystem::ReadPausedState() const
    {
        if (m_pPauseState == nullptr)
        {
            return false;
        }
        if (!m_pPauseState->IsGameClientDisconnected())
        {
            return m_pPauseState->IsMultiplayerPaused();
        }
        return m_pPauseState->GetSinglePlayerPauseCount() > 0;
    }

    void SoundSystem::ApproachGroupVolumes()
    {
        for (int group = 0; group < SoundType::EnumSize; ++group)
        {
            const float difference = g_Settings.GetFloat(VOLUME_SETTINGS[group]) - m_GroupVolume[group];
            if (difference != 0.0f)
            {
                // The last step covers only what is left, so the volume does not overshoot and
                // swing around the setting. From 0 to a setting of 0.01 it moves by about 0.0067,
                // then by about 0.0033.
                m_GroupVolume[group] += Math::Sign(difference) * Math::Min(Math::Abs(difference), GROUP_VOLUME_STEP);
            }
        }
    }

    // Steps the list once. The index advances only past sounds that stay: after a removal another
    // sound stands at the same index, and advancing would skip it for this update.
    void SoundSystem::Sweep(float elapsedSeconds)
    {
        int i = 0;
        while (i < m_SoundsBeingPlayed.Size())
        {
            Sound* sound = m_SoundsBeingPlayed[i];
            if (sound->m_Channel == -1)
            {
                // A streaming start took this sound's channel over and its
                // data has already been told; it only leaves the list.
                RemoveFromPlaying(sound);
                if (sound->m_IsManagedBySoundSystem)
                {
                    FreeSound(sound);
                }
                continue;
            }
            if (!g_AudioSystem.IsChannelPlaying(sound->m_Channel))
            {
                // The sound leaves the list before it is freed, so the list never holds a pointer
                // to a freed sound. The data is told while the channel index is still known, and
                // only then is it reset to -1.
                RemoveFromPlaying(sound);
                sound->m_pSoundData->OnStopped(sound->m_Channel);
                sound->m_Channel = -1;
                if (sound->m_IsManagedBySoundSystem)
                {
                    FreeSound(sound);
                }
                continue;
            }
            // A paused sound keeps its volume and its fade. The time of the last update still
            // moves on during the pause, so after five paused seconds the fade continues where it
            // stood instead of jumping ahead.
            if (m_IsGamePaused && IsPausable(sound))
            {
                ++i;
                continue;
            }
            if (sound->m_FadeRate != 0.0f)
            {
                // The rate is volume per second and its sign gives the direction. At volume 100
                // with rate -50, half a second gives 75; at volume 20 the same step gives -5,
                // which is past a target of 0, so the volume becomes 0 and the fade ends.
                float volume = sound->m_Volume + sound->m_FadeRate * elapsedSeconds;
                const bool isThere = sound->m_FadeRate > 0.0f ? volume >= sound->m_TargetVolume
                                                              : volume <= sound->m_TargetVolume;
                if (isThere)
                {
                    volume = sound->m_TargetVolume;
                    sound->m_FadeRate = 0.0f;
                }
                sound->m_Volume = volume;
            }
            // Also follows the group volumes as they approach the settings.
            sound->ApplyVolume();
            // A sound handed over to fade out is done once it is silent.
            if (sound->m_IsManagedBySoundSystem && sound->m_FadeRate == 0.0f && sound->m_TargetVolume <= 0.0f &&
                sound->m_Volume <= 0.0f)
            {
                // Stop removes and frees the managed sound, so the pointer must not be used after
                // this call and the index stays where it is.
                Stop(sound);
                continue;
            }
            ++i;
        }
    }

    void SoundSystem::ApplyPausedState()
    {
        for (Sound* sound : m_SoundsBeingPlayed)
        {
            if (!IsPausable(sound))
            {
                continue;
            }
            // Owned and managed sounds are treated alike here, since the pause belongs to the
            // channel and not to the sound's owner.
            g_AudioSystem.SetChannelPaused(sound->m_Channel, m_IsGamePaused);
            if (!m_IsGamePaused)
            {
                // The group volume may have moved while the sweep was skipping this sound, so its
                // channel volume is worked out again on resuming.
                sound->m_ActualVolume = sound->CalculateActualVolume(sound->m_Volume);
                g_AudioSystem.SetChannelVolume(sound->m_Channel, int(sound->m_ActualVolume));
            }
        }
    }

    // Decides three things at once: which starts a pause refuses, which channels it halts and
    // which fades it holds. Other types, music among them, play on.
    bool SoundSystem::IsPausable(const Sound* sound)
    {
        return IsOfType(sound, SoundType::Effect) || IsOfType(sound, SoundType::Dialogue);
    }

    void SoundSystem::OnSettingChanged(int index)
    {
        if (index != Settings::Index::SoundUseHardware)
        {
            return;
        }
        const bool useHardware = g_Settings.GetBool(index);
        // A value equal to the device's current mode changes nothing, so playing sounds are not
        // cut off for it.
        if (useHardware == g_AudioSystem.UsesHardware())
        {
            return;
        }
        // The order matters: sounds stop while their data exists, the data is released before the
        // device restarts, and loading comes last because nothing loads without a started device.
        StopAll();
        m_SoundDataPool.ReleaseAll();
        g_AudioSystem.StartUp(useHardware);
        LoadSoundData();
    }

    // Lets PlayStereo and Play3D refuse before taking a sound from the pool. A true result is no
    // promise: PlaySoundWithFade repeats these checks and adds those for the pause, the group
    // volume and the window.
    bool SoundSystem::MayStartManaged(SoundData& data) const
    {
        if (m_SoundsBeingPlayed.Size() >= MAX_NUM_SOUNDS || !data.CanPlay())
        {
            return false;
        }
        return !(data.type == SoundType::Dialogue && m_IsDialoguePlaying);
    }

    // Takes over the sound in either case. A refused start frees it at once, and a successful one
    // leaves that to the sweep or Stop, so the caller must not touch the pointer afterwards.
    void SoundSystem::StartManaged(Sound* sound)
    {
        sound->m_IsManagedBySoundSystem = true;
        if (!PlaySound(*sound))
        {
            FreeSound(sound);
        }
    }

    void SoundSystem::PlayStereo(const char16_t* name)
    {
        SoundData* data = m_SoundDataPool.Find(name, true);
        if (data == nullptr)
        {
            return;
        }
        VerifyText(!data->IsStreaming(), u"!pData->IsStreaming()");
        VerifyText(!data->Is3D(), u"!pData->Is3D()");
        if (!MayStartManaged(*data))
        {
            return;
        }
        if (SoundStereo* sound = AllocateSound<SoundStereo>(data))
        {
            StartManaged(sound);
        }
    }

    void SoundSystem::Play3D(const char16_t* name, const Vector3& position)
    {
        SoundData* data = m_SoundDataPool.Find(name, true);
        if (data == nullptr)
        {
            return;
        }
        VerifyText(!data->IsStreaming(), u"!pData->IsStreaming()");
        VerifyText(data->Is3D(), u"pData->Is3D()");
        // The position is taken as an offset from the listener, so its length is the distance.
        // With a threshold of 50, a sound at (30, 40, 0) is exactly 50 away and may start, while
        // one at (30, 41, 0) is refused.
        if (!MayStartManaged(*data) || data->threshold < position.GetLength())
        {
            return;
        }
        if (Sound3D* sound = AllocateSound<Sound3D>(data))
        {
            // Has to be set before the start, which works out the volume and calls the sound's
            // OnStart.
            sound->m_Position = position;
            StartManaged(sound);
        }
    }

    void SoundSystem::PlayInterfaceSound(int kind)
    {
        if (!m_PlayInterfaceSounds)
        {
            return;
        }
        if (!Verify(kind >= 0 && kind < InterfaceSound::Count))
        {
            return;
        }
        PlayStereo(INTERFACE_SOUND_NAMES[kind]);
    }

    // Fades in over the data's own time to the loudest channel volume, with -1 meaning no seek.
    // Missing data is allowed here because PlaySoundWithFade refuses it.
    bool SoundSystem::PlaySound(Sound& sound)
    {
        const SoundData* data = sound.m_pSoundData;
        return PlaySoundWithFade(sound, data != nullptr ? data->fadeInTime : 0.0f,
                                 float(AudioSystem::Constants::MAX_CHANNEL_VOLUME), -1.0f);
    }

    // Returns true only when the sound holds a channel and is in the list. A managed sound that is
    // refused is not freed here; StartManaged does that.
    bool SoundSystem::PlaySoundWithFade(Sound& sound, float fadeTime, float targetVolume, float startPosition)
    {
        SoundData* data = sound.m_pSoundData;
        // A sound without data (a track the sound data lacks, reported by
        // the lookup that gave it) has nothing to play.
        if (data == nullptr)
        {
            return false;
        }
        // This refusal comes before the old instance is touched, so a restart during a pause
        // leaves that instance as it was. The refusals further down come after it has been
        // stopped, so the sound is then silent.
        if (m_IsGamePaused && IsPausable(&sound))
        {
            return false;
        }
        // An owner's sound started again: the old instance ends first.
        if (IsInPlayingList(&sound))
        {
            // Leaving the list first also clears the dialogue flag and gives back a list slot.
            // Otherwise a dialogue line started again would be refused because of itself.
            RemoveFromPlaying(&sound);
        }
        if (sound.m_Channel != -1)
        {
            g_AudioSystem.StopChannel(sound.m_Channel);
            data->OnStopped(sound.m_Channel);
            sound.m_Channel = -1;
        }
        // Tested at volume 1, the lowest a start uses, so a silent group is refused before a
        // channel is taken.
        if (sound.CalculateActualVolume(1.0f) <= 0.0f)
        {
            return false;
        }
        if (m_SoundsBeingPlayed.Size() >= MAX_NUM_SOUNDS || !data->CanPlay())
        {
            return false;
        }
        if (data->type == SoundType::Dialogue && m_IsDialoguePlaying)
        {
            return false;
        }
        if (!IsAudible() && !m_ForcePlay)
        {
            return false;
        }
        // Nothing has been counted yet when this fails, so returning needs no clean-up. The
        // instance is counted by OnPlayed further down.
        const int channel = data->Play();
        if (channel == -1)
        {
            return false;
        }
        float startVolume = 1.0f;
        if (data->IsStreaming())
        {
            // The device moved the stream to the new channel: the sound that
            // held it plays no more and its instance is uncounted here, so
            // the sweep only drops it.
            if (Sound* previous = FindPlayingSound(data); previous != nullptr && previous != &sound)
            {
                previous->m_Channel = -1;
                data->OnChannelTakenOver();
                // The stream goes on at the volume it had: a track that had faded down to 80
                // starts at 80 and moves from there to the new target, while one at 0.3 starts at
                // 1.
                startVolume = Math::Max(previous->m_Volume, 1.0f);
            }
        }

        Verify(channel != -1);
        Verify(sound.m_Channel == -1);
        sound.m_Channel = channel;
        Verify(sound.CalculateActualVolume(startVolume) > 0.f);
        sound.m_Volume = startVolume;
        sound.m_ActualVolume = sound.CalculateActualVolume(startVolume);
        g_AudioSystem.SetChannelVolume(channel, int(sound.m_ActualVolume));
        sound.OnStart();
        data->OnPlayed();
        // The next volume applied reaches the channel whatever it is.
        sound.m_ActualVolume = 0.0f;

        if (startPosition != -1.0f)
        {
            data->CheckStreamPosition(startPosition);
            // The device takes whole milliseconds, so 12.5 seconds becomes 12500.
            g_AudioSystem.SetStreamPosition(channel, int(startPosition * 1000.0f));
        }
        // Called after m_Volume is set, because the sweep steps the fade onward from that value.
        sound.FadeTo(targetVolume, fadeTime);
        if (!AddToPlaying(&sound))
        {
            // Undoes the start completely: the channel is stopped, and OnStopped balances the
            // OnPlayed above so the data's instance count stays right.
            g_AudioSystem.StopChannel(channel);
            data->OnStopped(channel);
            sound.m_Channel = -1;
            return false;
        }
        return true;
    }

    // Expects a managed copy that already holds the owner's channel, and an owner that has left
    // the list. The data is not told here, because the instance keeps playing under the copy,
    // which reports its end once. If the list refuses the copy, Stop ends the channel and frees
    // it.
    void SoundSystem::HandOver(Sound& owned, Sound& managed, float fadeOutTime)
    {
        managed.m_IsManagedBySoundSystem = true;
        managed.FadeTo(0.0f, fadeOutTime);
        owned.m_Channel = -1;
        if (!AddToPlaying(&managed))
        {
            Stop(&managed);
        }
    }

    void SoundSystem::CreateManagedSound(Sound3D& sound)
    {
        if (sound.m_Channel == -1 || sound.m_pSoundData == nullptr)
        {
            // Nothing plays: there is nothing to fade out.
            if (IsInPlayingList(&sound))
            {
                RemoveFromPlaying(&sound);
            }
            return;
        }
        const float fadeOutTime = sound.m_pSoundData->fadeOutTime;
        sound.FadeTo(0.0f, fadeOutTime);
        // The owner's sound leaves the list before the copy joins it, so its slot is free for the
        // copy even when 64 sounds were playing.
        if (IsInPlayingList(&sound))
        {
            RemoveFromPlaying(&sound);
        }
        Sound3D* managed = AllocateSound<Sound3D>(sound.m_pSoundData);
        managed->CopyFrom(sound);
        HandOver(sound, *managed, fadeOutTime);
    }

    // Works like CreateManagedSound, but with the caller's fade time. The music system's sound is
    // free for another track at once. If the same stream is started again during the fade,
    // PlaySoundWithFade finds the copy and continues from its volume.
    void SoundSystem::FadeOutMusic(float seconds)
    {
        SoundMusic& music = g_MusicSystem.GetMusic();
        if (music.m_Channel == -1 || music.m_pSoundData == nullptr)
        {
            if (IsInPlayingList(&music))
            {
                RemoveFromPlaying(&music);
            }
            return;
        }
        music.FadeTo(0.0f, seconds);
        if (IsInPlayingList(&music))
        {
            RemoveFromPlaying(&music);
        }
        SoundMusic* managed = AllocateSound<SoundMusic>(music.m_pSoundData);
        managed->CopyFrom(music);
        HandOver(music, *managed, seconds);
    }

    // The common way to end a sound, listed or not. A managed sound is freed at the end, so its
    // pointer is invalid afterwards; an owner's sound stays usable with channel -1, and stopping
    // it again does not tell its data twice.
    void SoundSystem::Stop(Sound* sound)
    {
        if (IsInPlayingList(sound))
        {
            RemoveFromPlaying(sound);
        }
        if (sound->m_Channel != -1)
        {
            g_AudioSystem.StopChannel(sound->m_Channel);
            if (sound->m_pSoundData != nullptr)
            {
                sound->m_pSoundData->OnStopped(sound->m_Channel);
            }
            sound->m_Channel = -1;
        }
        if (sound->m_IsManagedBySoundSystem)
        {
            FreeSound(sound);
        }
    }

    void SoundSystem::StopSound(Sound& sound)
    {
        Stop(&sound);
    }

    void SoundSystem::StopAll()
    {
        // Each Stop takes the first sound out of the list, so the loop ends when the list is
        // empty.
        while (m_SoundsBeingPlayed.Size() > 0)
        {
            Stop(m_SoundsBeingPlayed[0]);
        }
    }

    void SoundSystem::StopAllExceptMusic()
    {
        int i = 0;
        while (i < m_SoundsBeingPlayed.Size())
        {
            Sound* sound = m_SoundsBeingPlayed[i];
            // Only music moves the index on. Stopping any other sound shortens the list, and the
            // same index is looked at again.
            if (IsOfType(sound, SoundType::Music))
            {
                ++i;
                continue;
            }
            Stop(sound);
        }
    }

    Sound* SoundSystem::FindPlayingSound(const SoundData* data) const
    {
        for (Sound* sound : m_SoundsBeingPlayed)
        {
            // The channel test passes over sounds whose stream was taken over: they keep their
            // data pointer until the sweep drops them.
            if (sound->m_pSoundData == data && sound->m_Channel != -1)
            {
                return sound;
            }
        }
        return nullptr;
    }

    bool SoundSystem::IsAudible() const
    {
        // A hidden window refuses starts whatever the focus setting says; focus counts only while
        // the window is shown.
        if (!m_IsWindowHidden &&
            (m_IsWindowFocused || !g_Settings.GetBool(Settings::Index::SoundStopWhenWindowLosesFocus)))
        {
            return true;
        }
        return m_ForcePlay;
    }

    void SoundSystem::DebugPlayRandomSounds()
    {
        m_ForcePlay = true;
        const int size = m_SoundDataPool.Size();
        if (g_TimeSystem.GetTick() % RANDOM_SOUND_INTERVAL == 0 && size > 0)
        {
            RandomStream& random = g_Core.GetRandomStream();
            for (int i = 0; i < RANDOM_SOUNDS_PER_BURST; ++i)
            {
                // Draws that hit an empty entry or data that is not 3D are passed over without a
                // new draw, so a burst tries at most 40 sounds.
                SoundData* data = m_SoundDataPool.At(random.RandomIndex(size));
                if (data != nullptr && data->Is3D())
                {
                    // Position zero has length 0, so the distance check in Play3D does not turn
                    // the sound down.
                    Play3D(data->name.Get(), Vector3(0.0f, 0.0f, 0.0f));
                }
            }
        }
        m_ForcePlay = false;
    }

    // The window is cleared on every call, so it must name itself again each frame. With A, A,
    // none, A over four frames, the sound is asked for in the first and the fourth.
    void SoundSystem::UpdateHoverSound()
    {
        if (m_pHoverWindow != nullptr && m_pHoverWindow != m_pLastHoverWindow && m_PlayInterfaceSounds)
        {
            PlayStereo(INTERFACE_SOUND_NAMES[InterfaceSound::ButtonHover]);
        }
        m_pLastHoverWindow = m_pHoverWindow;
        m_pHoverWindow = nullptr;
    }

    Vector3 SoundSystem::GetListenerRelativeVector(const Vector3& fromListener) const
    {
        Vector3 relative = fromListener;
        if (m_pListener != nullptr)
        {
            relative.Transform(m_pListener->GetOrientation());
        }
        return relative;
    }

    // One element size serves all three sound classes, so SoundStereo and SoundMusic must not be
    // larger than Sound3D. The new sound is not yet listed or marked managed; the caller sees to
    // both.
    template <class T>
    T* SoundSystem::AllocateSound(SoundData* data)
    {
        if (m_pSoundPool == nullptr)
        {
            // Made by the first sound: a program that never plays one never pays for it.
            m_pSoundPool = new Pool(sizeof(Sound3D), MAX_NUM_SOUNDS);
            m_pSoundPool->SetCanExceedMaxNumElements(true);
        }
        T* sound = m_pSoundPool->New<T>();
        sound->m_pSoundData = data;
        return sound;
    }

    void SoundSystem::FreeSound(Sound* sound)
    {
        if (m_pSoundPool == nullptr)
        {
            return;
        }
        // The pool is given the concrete class, so m_Kind must match the type the sound was
        // allocated as. A new sound class needs its own case here.
        switch (sound->m_Kind)
        {
        case Sound::Kind::Stereo:
            m_pSoundPool->Delete(static_cast<SoundStereo*>(sound));
            break;
        case Sound::Kind::Music:
            m_pSoundPool->Delete(static_cast<SoundMusic*>(sound));
            break;
        case Sound::Kind::Positional:
            m_pSoundPool->Delete(static_cast<Sound3D*>(sound));
            break;
        default:
            Verify(false);
            break;
        }
    }

    bool SoundSystem::IsInPlayingList(const Sound* sound) const
    {
        for (const Sound* playing : m_SoundsBeingPlayed)
        {
            if (playing == sound)
            {
                return true;
            }
        }
        return false;
    }

    // The only place that sets the dialogue flag, so a sound counts as playing dialogue only from
    // the moment it is listed.
    bool SoundSystem::AddToPlaying(Sound* sound)
    {
        if (!VerifyText(sound != nullptr, u"pSound != NULL"))
        {
            return false;
        }
        if (!Verify(m_SoundsBeingPlayed.Size() < MAX_NUM_SOUNDS))
        {
            return false;
        }
        if (!VerifyText(!IsInPlayingList(sound), u"Algorithm::Find(m_SoundsBeingPlayed.ConstBegin(), "
                                                 u"m_SoundsBeingPlayed.ConstEnd(), pSound) == "
                                                 u"m_SoundsBeingPlayed.ConstEnd()"))
        {
            return false;
        }
        m_SoundsBeingPlayed.Add(sound);
        if (IsOfType(sound, SoundType::Dialogue))
        {
            m_IsDialoguePlaying = true;
        }
        return true;
    }

    // The data must still be the one the sound was added with, because its type decides whether
    // the flag is cleared. Clearing it without looking for another dialogue sound relies on the
    // start rule that admits one line at a time.
    void SoundSystem::RemoveFromPlaying(Sound* sound)
    {
        if (!VerifyText(sound != nullptr, u"pSound != NULL"))
        {
            return;
        }
        if (IsOfType(sound, SoundType::Dialogue))
        {
            m_IsDialoguePlaying = false;
        }
        m_SoundsBeingPlayed.Remove(sound);
    }
}
