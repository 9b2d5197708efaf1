/*
 * Holds one sound's properties together with the sample or stream handle that its playing
 * instances share. Play counts an instance and gets the handle when there is none yet; OnStopped
 * uncounts it, and the handle goes when the count reaches 0 unless the sound is resident. CanPlay
 * and OnPlayed work on the play stamp and are not called by Play, so the caller has to call them
 * around it.
 */
#include "Engine/Sound/SoundData.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    // Nothing is released here: handles, including those of resident sounds, must be gone and all
    // instances stopped beforehand.
    SoundData::~SoundData()
    {
        Verify(m_pSample == NULL);
        Verify(m_pStream == NULL);
        Verify(m_SoundPlayingCount == 0);
    }

    // Handles must be released first, since the pointers are simply overwritten. The defaults also
    // keep an unfilled entry quiet: with a limit of -1, CanPlay is false even at count 0.
    void SoundData::Reset()
    {
        Verify(m_pSample == NULL);
        Verify(m_pStream == NULL);
        name.Clear();
        fileName.Clear();
        is3D = false;
        isStreaming = false;
        isLooping = false;
        priority = 0xFFFFFFFFu;
        threshold = -1.0f;
        minAttenuationDist = -1.0f;
        maxNumPlayingSimultaneously = -1;
        minRespawnTime = -1.0f;
        isResident = false;
        m_pSample = nullptr;
        m_pStream = nullptr;
        m_SoundPlayingCount = 0;
        lastPlayTime = -1.0f;
        fadeInTime = -1.0f;
        fadeOutTime = -1.0f;
        type = SoundType::Invalid;
        alternateGroup.Clear();
        alternates.Clear();
        actionLevel = -1.0f;
        emotionLevel = -1.0f;
        actionRange = -1.0f;
        emotionRange = -1.0f;
        totalTimeMs = -1;
    }

    bool SoundData::CanPlay() const
    {
        Verify(m_SoundPlayingCount >= 0);
        const float elapsed = g_TimeSystem.GetRealTime() - lastPlayTime;
        // The wait is also over when the sound never played or when its stamp lies ahead of the
        // clock. With a respawn time of 0.5 and a stamp of 10.0, a request at 10.2 is refused and
        // one at 10.6 is allowed.
        const bool mayRespawn = elapsed >= minRespawnTime || lastPlayTime <= 0.0f || elapsed < 0.0f;
        return m_SoundPlayingCount < maxNumPlayingSimultaneously && mayRespawn;
    }

    int SoundData::Play()
    {
        // Counted before the channel is asked for; a failure takes the count back, and the handle
        // is then released only if no other instance uses it.
        ++m_SoundPlayingCount;
        int channel = -1;
        if (isStreaming)
        {
            OpenStream();
            channel = g_AudioSystem.PlayStream(m_pStream);
        }
        else
        {
            LoadSample();
            channel = g_AudioSystem.PlaySample(m_pSample);
        }
        if (channel == -1)
        {
            --m_SoundPlayingCount;
            ReleaseIfUnused();
        }
        return channel;
    }

    void SoundData::OnPlayed()
    {
        const float now = g_TimeSystem.GetRealTime();
        lastPlayTime = now;
        // Alternates share the stamp, so playing one of them starts the respawn wait for the whole
        // group.
        for (SoundData* alternate : alternates)
        {
            alternate->lastPlayTime = now;
        }
    }

    void SoundData::OnStopped(int channel)
    {
        Verify(channel != -1);
        // A count already at 0 stays there: an instance stopped twice must not
        // release the handle under another that still plays.
        if (!Verify(m_SoundPlayingCount > 0))
        {
            return;
        }
        --m_SoundPlayingCount;
        ReleaseIfUnused();
    }

    void SoundData::OnChannelTakenOver()
    {
        // The new instance was counted before the old one is uncounted, so
        // the count stays above 0 and the handle stays.
        if (Verify(m_SoundPlayingCount > 0))
        {
            --m_SoundPlayingCount;
        }
    }

    void SoundData::CheckStreamPosition(float seconds) const
    {
        if (!Verify(isStreaming))
        {
            return;
        }
        // Only a check, nothing is moved. 2.5 seconds become 2500 ms, which must be below the
        // length; an unknown length of -1 skips the test.
        const int ms = int(seconds * 1000.0f);
        if (totalTimeMs != -1)
        {
            VerifyText(ms < totalTimeMs, u"ms < totalTime");
        }
    }

    // Does not look at the count, so a direct caller must know that nothing is playing.
    // isStreaming picks the handle and must not change while one is held.
    void SoundData::ReleaseHandle()
    {
        if (isStreaming)
        {
            ReleaseStream();
        }
        else
        {
            ReleaseSample();
        }
    }

    void SoundData::ReleaseIfUnused()
    {
        if (m_SoundPlayingCount == 0 && !isResident)
        {
            ReleaseHandle();
        }
    }

    bool SoundData::FindAudioFile(FixedString<260>& path) const
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == NULL)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::Sound);
        return dataFiles->FindDataFile(folder.Get(), path, fileName.Get(), true);
    }

    // An open stream is used again, so file lookup and opening happen only when there is no
    // handle.
    void SoundData::OpenStream()
    {
        if (m_pStream == NULL)
        {
            FixedString<260> path;
            if (FindAudioFile(path) && g_AudioSystem.IsStarted())
            {
                // A sound that is not 3-D passes 0, because its minAttenuationDist may still be
                // the unset -1.
                m_pStream = g_AudioSystem.OpenStream(path.Get(), is3D, isLooping, is3D ? minAttenuationDist : 0.0f);
                // The device knows the length; -1 while it cannot tell.
                totalTimeMs = g_AudioSystem.GetStreamLength(m_pStream);
            }
        }
        // No handle is an error only while audio runs; with the audio system stopped, NULL is
        // expected.
        Verify(m_pStream != NULL || !g_AudioSystem.IsStarted());
    }

    // Works like OpenStream, but hands over the priority as well and leaves totalTimeMs alone.
    void SoundData::LoadSample()
    {
        if (m_pSample == NULL)
        {
            FixedString<260> path;
            if (FindAudioFile(path) && g_AudioSystem.IsStarted())
            {
                m_pSample = g_AudioSystem.LoadSample(path.Get(), is3D, isLooping, is3D ? minAttenuationDist : 0.0f,
                                                     priority);
            }
        }
        Verify(m_pSample != NULL || !g_AudioSystem.IsStarted());
    }

    void SoundData::ReleaseStream()
    {
        Verify(m_pSample == NULL || !g_AudioSystem.IsStarted());
        g_AudioSystem.ReleaseStream(m_pStream);
        // Cleared so that the next Play opens the stream again instead of using a released handle.
        m_pStream = NULL;
    }

    void SoundData::ReleaseSample()
    {
        Verify(m_pStream == NULL || !g_AudioSystem.IsStarted());
        g_AudioSystem.ReleaseSample(m_pSample);
        m_pSample = NULL;
    }
}
