/*
 * Replaces playback with bookkeeping: loading makes small heap handles that are counted while they
 * live, and playing one enters a numbered channel in m_Channels. A channel that ends is only
 * marked as not playing, so a test can still inspect it until ShutDown clears the map. Many of the
 * calls are also noted as text in m_Calls, while volume and position changes show only in the
 * channel. The constructor and destructor shut the audio system down around each change of
 * backend.
 */
#include "Support/TestAudioBackend.h"

#include "Engine/Sound/AudioSystem.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    // The handles this backend hands out: what was loaded and, for a
    // stream, the channel it plays on.
    class AudioSample
    {
    public:
        std::u16string path;
    };

    class AudioStream
    {
    public:
        std::u16string path;
        // Stays -1 until the first play. Channel numbers start at 1, so looking this value up
        // finds nothing.
        int channel = -1;
        // Stays -1 when no text given to SetStreamLength occurs in the path.
        int length = -1;
    };
}

namespace Kvar::Test
{
    TestAudioBackend::TestAudioBackend()
    {
        g_AudioSystem.ShutDown();
        g_AudioSystem.SetBackend(this);
    }

    TestAudioBackend::~TestAudioBackend()
    {
        // Shut down while this object is still the backend, so that releases made on the way reach
        // the counters checked below.
        g_AudioSystem.ShutDown();
        g_AudioSystem.SetBackend(nullptr);
        EXPECT_EQ(0, m_LiveSamples) << "every sample released";
        EXPECT_EQ(0, m_LiveStreams) << "every stream released";
    }

    void TestAudioBackend::EndChannel(int channel)
    {
        // An unknown channel number is ignored.
        if (Channel* found = Find(channel))
        {
            found->isPlaying = false;
        }
    }

    void TestAudioBackend::SetStreamLength(const std::u16string& pathPart, int milliseconds)
    {
        m_StreamLengths[pathPart] = milliseconds;
    }

    int TestAudioBackend::CountCalls(const std::string& call) const
    {
        int count = 0;
        for (const std::string& recorded : m_Calls)
        {
            // The whole text must match: "StartUp" does not count an entry "StartUp hardware".
            count += recorded == call ? 1 : 0;
        }
        return count;
    }

    // Null for a number that was never handed out or was cleared by ShutDown. The pointer stays
    // valid while other channels are added, since map entries do not move.
    const TestAudioBackend::Channel* TestAudioBackend::FindChannel(int channel) const
    {
        const auto found = m_Channels.find(channel);
        return found != m_Channels.end() ? &found->second : nullptr;
    }

    TestAudioBackend::Channel* TestAudioBackend::Find(int channel)
    {
        const auto found = m_Channels.find(channel);
        return found != m_Channels.end() ? &found->second : nullptr;
    }

    int TestAudioBackend::GetPlayingCount() const
    {
        int count = 0;
        for (const auto& entry : m_Channels)
        {
            // Pausing leaves isPlaying alone, so a paused channel is counted as well.
            count += entry.second.isPlaying ? 1 : 0;
        }
        return count;
    }

    bool TestAudioBackend::StartUp(bool useHardware, int streamBufferSize)
    {
        // Noted before the answer is given, so a start refused through SetCanStart shows up in the
        // calls too.
        m_Calls.push_back(useHardware ? "StartUp hardware" : "StartUp software");
        m_LastUseHardware = useHardware;
        m_StreamBufferSize = streamBufferSize;
        return m_CanStart;
    }

    void TestAudioBackend::ShutDown()
    {
        m_Calls.push_back("ShutDown");
        // m_NextChannel is not reset: if channels 1 and 2 were used before, the next one after a
        // restart is 3, and an old number cannot name a new channel.
        m_Channels.clear();
    }

    AudioSample* TestAudioBackend::LoadSample(const char16_t* path, bool, bool, float, int,
                                              const char16_t*& errorText)
    {
        m_Calls.push_back("LoadSample");
        const std::u16string text(path);
        // An empty text would be found in every path, so it is ruled out first and makes nothing
        // fail.
        if (!m_FailingPathPart.empty() && text.find(m_FailingPathPart) != std::u16string::npos)
        {
            errorText = u"File not found";
            return nullptr;
        }
        // Counted only once the load can no longer be refused, so a failed load needs no release
        // to bring the count back to zero.
        ++m_LiveSamples;
        AudioSample* sample = new AudioSample;
        sample->path = text;
        return sample;
    }

    AudioStream* TestAudioBackend::OpenStream(const char16_t* path, bool, bool, float, const char16_t*& errorText)
    {
        m_Calls.push_back("OpenStream");
        const std::u16string text(path);
        if (!m_FailingPathPart.empty() && text.find(m_FailingPathPart) != std::u16string::npos)
        {
            return nullptr; // no error text: the audio system says "Unknown error"
        }
        ++m_LiveStreams;
        AudioStream* stream = new AudioStream;
        stream->path = text;
        // The loop does not stop at a match, so the last matching text in sorted order wins. With
        // "Music" at 1000 and "Theme" at 2000, a path containing both gets 2000.
        for (const auto& length : m_StreamLengths)
        {
            if (text.find(length.first) != std::u16string::npos)
            {
                stream->length = length.second;
            }
        }
        errorText = nullptr;
        return stream;
    }

    // A sample does not know its channels, so a channel started from it stays marked as playing,
    // unlike a stream's channel.
    void TestAudioBackend::ReleaseSample(AudioSample* sample)
    {
        m_Calls.push_back("ReleaseSample");
        --m_LiveSamples;
        delete sample;
    }

    void TestAudioBackend::ReleaseStream(AudioStream* stream)
    {
        m_Calls.push_back("ReleaseStream");
        --m_LiveStreams;
        // The channel is ended before the delete because its number is read from the stream.
        if (Channel* channel = Find(stream->channel))
        {
            channel->isPlaying = false;
        }
        delete stream;
    }

    int TestAudioBackend::GetStreamLength(AudioStream* stream)
    {
        return stream->length;
    }

    int TestAudioBackend::StartChannel(const std::u16string& path)
    {
        const int channel = m_NextChannel++;
        // Indexing the map creates the entry with the defaults of Channel: playing, not paused,
        // and volume and stream position at -1.
        Channel& started = m_Channels[channel];
        started.path = path;
        return channel;
    }

    int TestAudioBackend::PlaySample(AudioSample* sample)
    {
        m_Calls.push_back("PlaySample");
        // A refused play is still noted but uses up no channel number. Otherwise each play gets a
        // new channel, so one sample can sound on several at once.
        return m_RefusePlays ? -1 : StartChannel(sample->path);
    }

    int TestAudioBackend::PlayStream(AudioStream* stream)
    {
        m_Calls.push_back("PlayStream");
        // Refused before anything changes, so a channel the stream already plays on carries on.
        if (m_RefusePlays)
        {
            return -1;
        }
        // One stream, one channel: playing it again moves it.
        if (Channel* previous = Find(stream->channel))
        {
            previous->isPlaying = false;
        }
        stream->channel = StartChannel(stream->path);
        return stream->channel;
    }

    bool TestAudioBackend::IsChannelPlaying(int channel)
    {
        const Channel* found = Find(channel);
        // An unknown channel counts as not playing.
        return found != nullptr && found->isPlaying;
    }

    void TestAudioBackend::StopChannel(int channel)
    {
        // The note in m_Calls is what tells a stop by the audio system from a test's own
        // EndChannel.
        m_Calls.push_back("StopChannel");
        EndChannel(channel);
    }

    void TestAudioBackend::SetChannelVolume(int channel, int volume)
    {
        // A channel that has ended still takes the new value, as only its presence in the map is
        // checked.
        if (Channel* found = Find(channel))
        {
            found->volume = volume;
        }
    }

    void TestAudioBackend::SetChannelPaused(int channel, bool isPaused)
    {
        // Noted even when the channel is unknown and nothing changes.
        m_Calls.push_back(isPaused ? "Pause" : "Resume");
        if (Channel* found = Find(channel))
        {
            found->isPaused = isPaused;
        }
    }

    void TestAudioBackend::SetChannelPosition(int channel, const Vector3& position)
    {
        if (Channel* found = Find(channel))
        {
            found->position = position;
        }
    }

    void TestAudioBackend::SetStreamPosition(int channel, int milliseconds)
    {
        if (Channel* found = Find(channel))
        {
            found->streamPosition = milliseconds;
        }
    }

    int TestAudioBackend::GetPlayingChannelCount()
    {
        return GetPlayingCount();
    }
}
