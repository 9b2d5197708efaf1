#pragma once
// The program's audio backend: there is no audio device, so it never starts
// and the audio system stays stopped. Every other operation is unreachable
// (the audio system calls a backend only while it runs) and does nothing.

#include "Engine/Sound/AudioBackend.h"

namespace Kvar
{
    class NoAudioBackend final : public AudioBackend
    {
    public:
        bool StartUp(bool, int) override { return false; }
        void ShutDown() override {}
        AudioSample* LoadSample(const char16_t*, bool, bool, float, int, const char16_t*&) override { return nullptr; }
        AudioStream* OpenStream(const char16_t*, bool, bool, float, const char16_t*&) override { return nullptr; }
        void ReleaseSample(AudioSample*) override {}
        void ReleaseStream(AudioStream*) override {}
        int GetStreamLength(AudioStream*) override { return -1; }
        int PlaySample(AudioSample*) override { return -1; }
        int PlayStream(AudioStream*) override { return -1; }
        bool IsChannelPlaying(int) override { return false; }
        void StopChannel(int) override {}
        void SetChannelVolume(int, int) override {}
        void SetChannelPaused(int, bool) override {}
        void SetChannelPosition(int, const Vector3&) override {}
        void SetStreamPosition(int, int) override {}
        int GetPlayingChannelCount() override { return 0; }
    };
}
