#pragma once
// An audio backend for tests, installed into g_AudioSystem while it lives
// (the audio system is shut down and given back its program backend at the
// end). It starts, hands out channels 1, 2, 3, ..., keeps every channel
// playing until the test ends it (or stops it through the audio system), and
// records what was asked of it.
//
//     Kvar::Test::TestAudioBackend audio;      // installed, not started
//     g_AudioSystem.StartUp(false);
//     ... int channel = ...; audio.EndChannel(channel); g_SoundSystem.Update();
//
// Failures on request: a path containing a text given to FailLoadsOf makes
// LoadSample and OpenStream fail; RefusePlays makes every play give -1.

#include "Engine/Math/Vector3.h"
#include "Engine/Sound/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestAudioBackend final : public AudioBackend
    {
    public:
        struct Channel
        {
            std::u16string path;
            bool isPlaying = true;
            bool isPaused = false;
            int volume = -1;
            int streamPosition = -1;
            Vector3 position;
        };

        TestAudioBackend();
        ~TestAudioBackend() override;
        TestAudioBackend(const TestAudioBackend&) = delete;
        TestAudioBackend& operator=(const TestAudioBackend&) = delete;

        // Test controls.
        void EndChannel(int channel);
        void FailLoadsOf(const std::u16string& pathPart) { m_FailingPathPart = pathPart; }
        void RefusePlays(bool refuse) { m_RefusePlays = refuse; }
        void SetCanStart(bool canStart) { m_CanStart = canStart; }
        // The length OpenStream reports for files whose path contains the text.
        void SetStreamLength(const std::u16string& pathPart, int milliseconds);

        // What happened.
        const std::vector<std::string>& Calls() const { return m_Calls; }
        void ClearCalls() { m_Calls.clear(); }
        int CountCalls(const std::string& call) const;
        const Channel* FindChannel(int channel) const;
        int GetLastChannel() const { return m_NextChannel - 1; }
        int GetLoadedSampleCount() const { return m_LiveSamples; }
        int GetOpenStreamCount() const { return m_LiveStreams; }
        int GetPlayingCount() const;
        bool WasStartedWithHardware() const { return m_LastUseHardware; }
        int GetStreamBufferSize() const { return m_StreamBufferSize; }

        bool StartUp(bool useHardware, int streamBufferSize) override;
        void ShutDown() override;
        AudioSample* LoadSample(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance,
                                int priority, const char16_t*& errorText) override;
        AudioStream* OpenStream(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance,
                                const char16_t*& errorText) override;
        void ReleaseSample(AudioSample* sample) override;
        void ReleaseStream(AudioStream* stream) override;
        int GetStreamLength(AudioStream* stream) override;
        int PlaySample(AudioSample* sample) override;
        int PlayStream(AudioStream* stream) override;
        bool IsChannelPlaying(int channel) override;
        void StopChannel(int channel) override;
        void SetChannelVolume(int channel, int volume) override;
        void SetChannelPaused(int channel, bool isPaused) override;
        void SetChannelPosition(int channel, const Vector3& position) override;
        void SetStreamPosition(int channel, int milliseconds) override;
        int GetPlayingChannelCount() override;

    private:
        int StartChannel(const std::u16string& path);
        Channel* Find(int channel);

        std::vector<std::string> m_Calls;
        std::map<int, Channel> m_Channels;
        std::map<std::u16string, int> m_StreamLengths;
        std::u16string m_FailingPathPart;
        int m_NextChannel = 1;
        int m_LiveSamples = 0;
        int m_LiveStreams = 0;
        int m_StreamBufferSize = -1;
        bool m_RefusePlays = false;
        bool m_CanStart = true;
        bool m_LastUseHardware = false;
    };
}
