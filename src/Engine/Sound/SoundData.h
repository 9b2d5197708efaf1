#pragma once
// One playable sound of the sound data (an entry of the SoundDataPool): what
// the data files say of it, the device handle of its sample or stream, and
// the bookkeeping of its playing instances.
//
// Handles follow the playing count: Play loads the sample (or opens the
// stream) on demand and counts an instance; OnStopped uncounts it, and the
// last instance to stop releases the handle unless the entry is resident.
// The count never goes below 0 and no handle is released while an instance
// is counted. An entry has a sample or a stream, never both.
//
// Starting blocks restarts: an entry may not start again within its
// minRespawnTime (real seconds) of its own last start or of any of its
// alternates' (OnPlayed stamps the whole group).
//
// Entries live in the pool's fixed block and never move while the pool is
// loaded, so a SoundData* stays valid until the pool is released.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/SoundType.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class AudioSample;
    class AudioStream;

    class SoundData
    {
    public:
        static constexpr int NAME_CAPACITY = 64;
        static constexpr int MAX_ALTERNATES = 3;

        SoundData() = default;
        ~SoundData();
        SoundData(const SoundData&) = delete;
        SoundData& operator=(const SoundData&) = delete;

        // Back to the values of an unused entry; handles must be released first.
        void Reset();

        bool CanPlay() const;
        // A channel, or -1 (the instance is not counted then).
        int Play();
        void OnPlayed();
        void OnStopped(int channel);
        // A streaming start moved this entry's stream to a new channel: the
        // instance that held the old one no longer counts.
        void OnChannelTakenOver();
        // Checks a start position (seconds into the stream) against the
        // stream's length; an unknown length accepts any position.
        void CheckStreamPosition(float seconds) const;
        // Drops the handle whatever the count (the pool's release).
        void ReleaseHandle();

        bool Is3D() const { return is3D; }
        bool IsStreaming() const { return isStreaming; }
        bool IsLoaded() const { return m_pSample != nullptr || m_pStream != nullptr; }
        int GetPlayingCount() const { return m_SoundPlayingCount; }

        FixedString<NAME_CAPACITY> name;
        FixedString<NAME_CAPACITY> fileName;
        bool is3D = false;
        bool isStreaming = false;
        bool isLooping = false;
        unsigned int priority = 0xFFFFFFFFu;
        float threshold = -1.0f;
        float minAttenuationDist = -1.0f;
        int maxNumPlayingSimultaneously = -1;
        float minRespawnTime = -1.0f;
        bool isResident = false;
        float lastPlayTime = -1.0f;
        float fadeInTime = -1.0f;
        float fadeOutTime = -1.0f;
        SoundType::Enum type = SoundType::Invalid;
        FixedString<256> alternateGroup;
        FixedVector<SoundData*, MAX_ALTERNATES> alternates;
        float actionLevel = -1.0f;
        float emotionLevel = -1.0f;
        float actionRange = -1.0f;
        float emotionRange = -1.0f;
        int totalTimeMs = -1;

    private:
        // The audio file's path in the "Sound" data folder; false (the miss
        // reported) when there is none.
        bool FindAudioFile(FixedString<260>& path) const;
        void OpenStream();
        void LoadSample();
        void ReleaseStream();
        void ReleaseSample();
        // After the count dropped: the last instance gone releases the
        // handle of an entry that is not resident.
        void ReleaseIfUnused();

        AudioSample* m_pSample = nullptr;
        AudioStream* m_pStream = nullptr;
        int m_SoundPlayingCount = 0;
    };
}
