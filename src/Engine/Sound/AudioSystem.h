#pragma once
// AudioSystem (g_AudioSystem): the audio device layer under the sound system.
// Every device operation goes through here to the installed AudioBackend;
// while the system is not started every operation does nothing (loads give
// NULL, plays give -1, queries say nothing plays). The program's backend
// never starts, so in the tool nothing is ever loaded or played.
//
// Failed loads are reported here, once each, with the device's error text and
// the path; callers only see NULL.
//
// Life: constructed idle among the engine's globals (no allocation); the game
// starts it (StartUp reads "SoundStreamBufferSize") and the sound system
// restarts it when "SoundUseHardware" changes. A test installs its backend
// with SetBackend while the system is stopped, and gives the program's back
// with SetBackend(NULL).

#include "Engine/Sound/NoAudioBackend.h"

namespace Kvar
{
    class AudioSample;
    class AudioStream;
    class Vector3;

    class AudioSystem
    {
    public:
        struct Constants
        {
            static constexpr int MAX_CHANNEL_VOLUME = 255;
            static constexpr int MIN_SAMPLE_PRIORITY = 0;
            static constexpr int MAX_SAMPLE_PRIORITY = 255;
        };

        AudioSystem() = default;
        ~AudioSystem();
        AudioSystem(const AudioSystem&) = delete;
        AudioSystem& operator=(const AudioSystem&) = delete;

        // NULL gives back the program's backend. Refused (reported) while started.
        void SetBackend(AudioBackend* backend);

        // Stops a running device first; remembers useHardware either way.
        bool StartUp(bool useHardware);
        void ShutDown();
        bool IsStarted() const { return m_IsStarted; }
        bool UsesHardware() const { return m_UseHardware; }

        AudioSample* LoadSample(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance,
                                unsigned int priority);
        AudioStream* OpenStream(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance);
        void ReleaseSample(AudioSample* sample);
        void ReleaseStream(AudioStream* stream);
        int GetStreamLength(AudioStream* stream);

        int PlaySample(AudioSample* sample);
        int PlayStream(AudioStream* stream);
        bool IsChannelPlaying(int channel);
        void StopChannel(int channel);
        void SetChannelVolume(int channel, int volume);
        void SetChannelPaused(int channel, bool isPaused);
        void SetChannelPosition(int channel, const Vector3& position);
        void SetStreamPosition(int channel, int milliseconds);

        // Asks the device for its count of playing channels and keeps it.
        void UpdatePlayingChannelCount();
        int GetPlayingChannelCount() const { return m_PlayingChannelCount; }

    private:
        bool IsChannelUsable(int channel) const { return m_IsStarted && channel != -1; }

        NoAudioBackend m_NoDevice;
        AudioBackend* m_pBackend = &m_NoDevice;
        int m_PlayingChannelCount = 0;
        bool m_UseHardware = false;
        bool m_IsStarted = false;
    };

    extern AudioSystem g_AudioSystem;
}
