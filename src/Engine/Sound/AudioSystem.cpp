/*
 * Passes sound operations to the installed backend, guarded by the started flag and by checks on
 * handles, channels and values. StartUp sets the flag from the backend's answer and ShutDown
 * clears it; in between, samples and streams are loaded, played on a channel number and released
 * through the same backend. The system keeps no list of handles or channels, so callers hold on to
 * what they get and release it while the system is still started.
 */
#include "Engine/Sound/AudioSystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"

namespace Kvar
{
    namespace
    {
        const char16_t* ErrorTextOrUnknown(const char16_t* errorText)
        {
            // NULL is tested before the first character is read; both NULL and an empty text give
            // the fallback.
            return errorText != nullptr && errorText[0] != 0 ? errorText : u"Unknown error";
        }
    }

    AudioSystem::~AudioSystem()
    {
        // Runs before the members are destroyed, so the built-in backend still exists here. An
        // installed backend must also still exist if the system is started.
        ShutDown();
    }

    void AudioSystem::SetBackend(AudioBackend* backend)
    {
        // The backend that was started must be the one that gets the ShutDown, so it cannot be
        // exchanged in between.
        if (!Verify(!m_IsStarted))
        {
            return;
        }
        m_pBackend = backend != nullptr ? backend : &m_NoDevice;
    }

    bool AudioSystem::StartUp(bool useHardware)
    {
        // Makes StartUp usable as a restart: a running device is closed before the backend is
        // started with the new values, and the buffer size is read from the settings each time.
        ShutDown();
        m_UseHardware = useHardware;
        const int streamBufferSize = g_Settings.GetInt(Settings::Index::SoundStreamBufferSize);
        // After a failed start the flag stays false, so the backend gets no ShutDown for it.
        m_IsStarted = m_pBackend->StartUp(useHardware, streamBufferSize);
        return m_IsStarted;
    }

    void AudioSystem::ShutDown()
    {
        if (m_IsStarted)
        {
            m_pBackend->ShutDown();
        }
        m_IsStarted = false;
        // UpdatePlayingChannelCount leaves the count alone while stopped, so the last count would
        // otherwise remain. Repeated calls to ShutDown are harmless.
        m_PlayingChannelCount = 0;
    }

    AudioSample* AudioSystem::LoadSample(const char16_t* path, bool is3D, bool isLooping,
                                         float minAttenuationDistance, unsigned int priority)
    {
        if (!m_IsStarted)
        {
            return nullptr;
        }
        if (is3D)
        {
            VerifyText(Math::IsFinite(minAttenuationDistance), u"Math::IsFinite( minAttenuationDistance )");
        }
        // The lower bound needs no test because the type is unsigned: a caller's -1 arrives as a
        // huge number and, like 300, is reported and replaced by 255. The load then goes on with
        // that priority.
        if (!VerifyText(priority <= unsigned(Constants::MAX_SAMPLE_PRIORITY),
                        u"( priority >= Constants::MIN_SAMPLE_PRIORITY ) &&( priority <= "
                        u"Constants::MAX_SAMPLE_PRIORITY )"))
        {
            priority = Constants::MAX_SAMPLE_PRIORITY;
        }
        // Set to NULL first, so a backend that fails without giving a text leads to the fallback
        // text.
        const char16_t* errorText = nullptr;
        AudioSample* sample = m_pBackend->LoadSample(path, is3D, isLooping, minAttenuationDistance, int(priority),
                                                     errorText);
        if (sample == nullptr)
        {
            ReportFormattedError(u"AudioSystem: LoadSample Failure: %s : %s\n", ErrorTextOrUnknown(errorText), path);
        }
        return sample;
    }

    AudioStream* AudioSystem::OpenStream(const char16_t* path, bool is3D, bool isLooping,
                                         float minAttenuationDistance)
    {
        if (!m_IsStarted)
        {
            return nullptr;
        }
        if (is3D)
        {
            // The distance is checked for 3D streams only; a 2D stream's value is passed on
            // unchecked.
            VerifyText(Math::IsFinite(minAttenuationDistance), u"Math::IsFinite( minAttenuationDistance )");
        }
        const char16_t* errorText = nullptr;
        AudioStream* stream = m_pBackend->OpenStream(path, is3D, isLooping, minAttenuationDistance, errorText);
        if (stream == nullptr)
        {
            ReportFormattedError(u"AudioSystem: OpenStream Failure: %s : %s\n", ErrorTextOrUnknown(errorText), path);
        }
        return stream;
    }

    void AudioSystem::ReleaseSample(AudioSample* sample)
    {
        if (m_IsStarted && sample != nullptr)
        {
            m_pBackend->ReleaseSample(sample);
        }
    }

    void AudioSystem::ReleaseStream(AudioStream* stream)
    {
        if (m_IsStarted && stream != nullptr)
        {
            m_pBackend->ReleaseStream(stream);
        }
    }

    int AudioSystem::GetStreamLength(AudioStream* stream)
    {
        // -1 stands for a stopped system and a NULL stream as well as for a length the device
        // cannot tell.
        return m_IsStarted && stream != nullptr ? m_pBackend->GetStreamLength(stream) : -1;
    }

    int AudioSystem::PlaySample(AudioSample* sample)
    {
        // The -1 given when nothing plays can be handed straight to the channel methods, which
        // ignore it.
        return m_IsStarted && sample != nullptr ? m_pBackend->PlaySample(sample) : -1;
    }

    int AudioSystem::PlayStream(AudioStream* stream)
    {
        return m_IsStarted && stream != nullptr ? m_pBackend->PlayStream(stream) : -1;
    }

    bool AudioSystem::IsChannelPlaying(int channel)
    {
        return IsChannelUsable(channel) && m_pBackend->IsChannelPlaying(channel);
    }

    void AudioSystem::StopChannel(int channel)
    {
        if (IsChannelUsable(channel))
        {
            m_pBackend->StopChannel(channel);
        }
    }

    void AudioSystem::SetChannelVolume(int channel, int volume)
    {
        if (IsChannelUsable(channel))
        {
            // Out-of-range volumes are limited without a report: 300 becomes 255 and -5 becomes 0.
            m_pBackend->SetChannelVolume(channel, Math::Clamp(volume, 0, int(Constants::MAX_CHANNEL_VOLUME)));
        }
    }

    void AudioSystem::SetChannelPaused(int channel, bool isPaused)
    {
        if (IsChannelUsable(channel))
        {
            m_pBackend->SetChannelPaused(channel, isPaused);
        }
    }

    void AudioSystem::SetChannelPosition(int channel, const Vector3& position)
    {
        if (IsChannelUsable(channel))
        {
            m_pBackend->SetChannelPosition(channel, position);
        }
    }

    void AudioSystem::SetStreamPosition(int channel, int milliseconds)
    {
        if (IsChannelUsable(channel))
        {
            // Addressed by the channel that PlayStream returned, not by the stream; the position
            // is passed on unchecked.
            m_pBackend->SetStreamPosition(channel, milliseconds);
        }
    }

    void AudioSystem::UpdatePlayingChannelCount()
    {
        if (m_IsStarted)
        {
            // GetPlayingChannelCount returns this stored value, so it is only as recent as the
            // last call here.
            m_PlayingChannelCount = m_pBackend->GetPlayingChannelCount();
        }
    }
}
