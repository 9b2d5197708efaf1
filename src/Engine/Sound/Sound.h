#pragma once
// A sound that plays, or can play, one SoundData on a channel: the base of
// the stereo (interface and effect), music and positional (3-D) sounds.
//
// Volumes are on the channel scale, 0 to 255. m_Volume is the sound's own
// volume; the channel gets the actual volume, which also applies the sound's
// volume group (SoundSystem). A fade moves m_Volume toward m_TargetVolume at
// m_FadeRate units per second; the sound system steps it every update.
//
// Owners keep their sounds (a ship's engine, the music system's track); the
// sound system allocates the rest itself (fire and forget, and the copies an
// owner hands over to fade out) and frees them when they end. A sound the
// system manages must have no channel when it is destroyed.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class SoundData;
    class SoundSystem;

    class Sound
    {
    public:
        // How a sound the system manages goes back to its pool.
        struct Kind
        {
            enum : int
            {
                Stereo = 0,
                Positional = 1,
                Music = 2,
            };
        };

        static constexpr float DEFAULT_VOLUME = 127.5f;

        explicit Sound(int kind) : m_Kind(kind) {}
        virtual ~Sound();
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;

        // The playing state: channel, volume, target, fade rate, managed flag.
        virtual void CopyState(const Sound& other);
        // Called right after a channel was obtained.
        virtual void OnStart() {}

        // Fades to destination over seconds; a change under 0.1 or no time
        // at all is applied at once (and the channel told).
        void FadeTo(float destination, float seconds);
        // The channel volume for a sound volume: ceil(group volume x volume),
        // 0 without data and for a sound of no known group.
        float CalculateActualVolume(float volume) const;

        int GetKind() const { return m_Kind; }
        SoundData* GetSoundData() const { return m_pSoundData; }
        void SetSoundData(SoundData* data) { m_pSoundData = data; }
        int GetChannel() const { return m_Channel; }
        bool HasChannel() const { return m_Channel != -1; }
        float GetVolume() const { return m_Volume; }
        float GetActualVolume() const { return m_ActualVolume; }
        float GetTargetVolume() const { return m_TargetVolume; }
        float GetFadeRate() const { return m_FadeRate; }
        bool IsManagedBySoundSystem() const { return m_IsManagedBySoundSystem; }

    private:
        friend class SoundSystem;

        // Sets the channel's volume from m_Volume when the actual volume changed.
        void ApplyVolume();

        int m_Kind;
        SoundData* m_pSoundData = nullptr;
        int m_Channel = -1;
        float m_Volume = DEFAULT_VOLUME;
        float m_ActualVolume = -1.0f;
        float m_TargetVolume = 0.0f;
        float m_FadeRate = 0.0f;
        bool m_IsManagedBySoundSystem = false;
    };

    class SoundStereo final : public Sound
    {
    public:
        SoundStereo() : Sound(Kind::Stereo) {}
    };

    class SoundMusic final : public Sound
    {
    public:
        SoundMusic() : Sound(Kind::Music) {}

        void CopyFrom(const SoundMusic& other) { CopyState(other); }
    };

    class Sound3D final : public Sound
    {
    public:
        Sound3D() : Sound(Kind::Positional) {}

        void OnStart() override {}
        // The playing state, the two vectors and the flag.
        void CopyFrom(const Sound3D& other);

        // Relative to the listener, as SoundSystem::Play3D takes it.
        Vector3 m_Position;
        // Where the sound sits on the entity that plays it, for the effects
        // that keep a sound at an entity.
        Vector3 m_Offset;
        bool m_IsAtEntity = false;
    };
}
