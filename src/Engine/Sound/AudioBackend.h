#pragma once
// The audio device as the AudioSystem reaches it: the one seam between the
// sound code and whatever plays sound. The program's backend never starts
// (NoAudioBackend); tests install one that starts and hands out channels.
//
// The AudioSystem calls a backend only between a successful StartUp and the
// next ShutDown, and checks its arguments first (finite attenuation distances,
// priorities 0 to 255, handles it handed out). Handles are the backend's own
// objects, opaque to everyone else; each handle is released exactly once.
// Channels are numbers the backend hands out; -1 is "no channel".

namespace Kvar
{
    class AudioSample;
    class AudioStream;
    class Vector3;

    class AudioBackend
    {
    public:
        virtual ~AudioBackend() = default;

        // True when the device runs; false leaves the audio system stopped.
        virtual bool StartUp(bool useHardware, int streamBufferSize) = 0;
        virtual void ShutDown() = 0;

        // NULL on failure, with the device's error text in errorText (left
        // empty when it has none).
        virtual AudioSample* LoadSample(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance,
                                        int priority, const char16_t*& errorText) = 0;
        virtual AudioStream* OpenStream(const char16_t* path, bool is3D, bool isLooping, float minAttenuationDistance,
                                        const char16_t*& errorText) = 0;
        virtual void ReleaseSample(AudioSample* sample) = 0;
        virtual void ReleaseStream(AudioStream* stream) = 0;
        // The stream's length in milliseconds, -1 when the device cannot tell.
        virtual int GetStreamLength(AudioStream* stream) = 0;

        // A channel, or -1 when none could be had. A stream plays on one
        // channel at a time: playing it again moves it to the new channel.
        virtual int PlaySample(AudioSample* sample) = 0;
        virtual int PlayStream(AudioStream* stream) = 0;
        virtual bool IsChannelPlaying(int channel) = 0;
        virtual void StopChannel(int channel) = 0;
        // 0 to 255.
        virtual void SetChannelVolume(int channel, int volume) = 0;
        virtual void SetChannelPaused(int channel, bool isPaused) = 0;
        virtual void SetChannelPosition(int channel, const Vector3& position) = 0;
        virtual void SetStreamPosition(int channel, int milliseconds) = 0;
        virtual int GetPlayingChannelCount() = 0;
    };
}
