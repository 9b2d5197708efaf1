#pragma once
// SoundSystem (g_SoundSystem): the one way sounds are played.
//
// It owns the sound data (SoundDataPool), a pool of 64 sounds it manages
// itself and the list of at most 64 sounds being played. Sounds start by name
// (PlayStereo, Play3D: fire and forget) or from an owner's Sound object
// (PlaySound, PlaySoundWithFade). An owner that lets its sound go hands it
// over (CreateManagedSound, FadeOutMusic): the system plays a copy out to
// silence and frees it.
//
// Start rules, checked in this order (a refusal is silent): effects and
// dialogue do not start while the game is paused; nothing starts while its
// volume group is silent (the group volumes approach the volume settings by
// 1/150 per update from 0, so nothing starts before the first update); at
// most 64 sounds play; the data's own rules (instances, respawn time); one
// dialogue line at a time; nothing while the window is hidden, or unfocused
// with "SoundStopWhenWindowLosesFocus" on, unless play is forced.
//
// Every frame Update sweeps the list: a sound whose channel ended is removed,
// its data told, and freed when the system manages it; fades are stepped and
// channel volumes follow the group volumes; a managed sound that faded out to
// silence is stopped. Pausing the game pauses the channels of effects and
// dialogue.
//
// The audio device is reached only through g_AudioSystem. Until it is started
// nothing loads or plays and Update does nothing. Later subsystems are reached
// through narrow interfaces installed by the game (pause state, the galaxy's
// moving sounds, camera 0, the debug toggles); each may be absent.
//
// Life: constructed idle among the engine's globals; the sound pool's block is
// set up by the first sound the system allocates. The destructor expects no
// sound playing and every managed sound returned.
//
// Engine/Sound holds three globals: g_AudioSystem (the device layer),
// g_SoundSystem (built right after it, in the engine group) and g_MusicSystem
// (in the game group). The audio device is reached only through an
// AudioBackend installed in the audio system; the program's (NoAudioBackend)
// never starts, so every load gives NULL and every play -1, and the sound
// system keeps its data but plays nothing. Tests install
// Kvar::Test::TestAudioBackend, which starts, hands out channels, records
// calls, ends a channel when told and fails loads on request.
//
// The sound data ("SoundMusic.sounddata", "SoundEffects.sounddata",
// "SoundDialogue.sounddata" in "GameInfo") fills a table of at most 2000
// entries, allocated by the first load; lookups go through a name index made
// by the first lookup after a load. An entry counts its playing instances and
// holds its sample or stream while one plays (or for good when resident); the
// count never goes below 0. The sound system owns the 64-sound playing list
// and a pool of the sounds it manages, made by the first one. Every update
// sweeps the list (ended channels, fades stepped by real time, channel volumes
// following the volume groups, a handed-over sound stopped once silent).
//
// Later subsystems come in through narrow interfaces beside them
// (SoundPauseState, MovingSoundUpdater, SoundListener, SoundDebugOptions,
// MusicGameState, SoundDebugText), installed by the game and absent otherwise;
// Kvar::Test::TestSoundWorld and TestDebugText stand in for them in tests.
// Randomness (the stress test, announcements) comes from Core's free stream.
// Unit sound names read from entity files are checked against the sound data
// only while it is loaded, so the tool stays silent.

#include "Engine/Core/SettingsCallback.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundDataPool.h"

namespace Kvar
{
    class Matrix33;
    class MovingSoundUpdater;
    class Pool;
    class SoundDebugOptions;
    class SoundListener;
    class SoundPauseState;
    class Vector3;
    class Window;

    class SoundSystem : public SettingsCallback
    {
    public:
        static constexpr int MAX_NUM_SOUNDS = 64;

        // The interface sounds, by kind.
        struct InterfaceSound
        {
            enum : int
            {
                ButtonPress = 0,
                ButtonHover = 1,
                WindowOpen = 2,
                WindowClose = 3,
                Count = 4,
            };
        };

        SoundSystem();
        virtual ~SoundSystem();
        SoundSystem(const SoundSystem&) = delete;
        SoundSystem& operator=(const SoundSystem&) = delete;

        // The three sound data files, then the alternate groups.
        void LoadSoundData();
        // Stops everything, releases the data and loads it again.
        void Reload();
        // The game's shut-down: stops everything, releases the data and
        // returns to the constructed state (silent groups, nothing paused,
        // no window state, no hover window).
        void ShutDown();

        // Once per frame.
        void Update();
        // Only "SoundUseHardware" acts: a new value restarts the device with
        // the data reloaded.
        void OnSettingChanged(int index) override;

        void PlayStereo(const char16_t* name);
        void Play3D(const char16_t* name, const Vector3& position);
        void PlayInterfaceSound(int kind);
        bool PlaySound(Sound& sound);
        // startPosition: seconds into a stream, or -1.
        bool PlaySoundWithFade(Sound& sound, float fadeTime, float targetVolume, float startPosition);
        // Hands the owner's playing sound to the system to fade out; the
        // owner's sound has no channel afterwards.
        void CreateManagedSound(Sound3D& sound);
        void FadeOutMusic(float seconds);
        // Stops one sound, as StopAll stops each.
        void StopSound(Sound& sound);
        void StopAll();
        void StopAllExceptMusic();
        // The first sound of that data that holds a channel, or NULL.
        Sound* FindPlayingSound(const SoundData* data) const;

        bool IsAudible() const;
        // The debug tools' stress test: run once per frame while it is on.
        void DebugPlayRandomSounds();
        // The stress test's switch: while on, each update runs it. A shut-down
        // turns it off.
        void SetStressTestOn(bool isOn) { m_IsStressTestOn = isOn; }
        bool IsStressTestOn() const { return m_IsStressTestOn; }

        // The hover sound: windows name themselves while the cursor is over
        // them, and the game's frame plays "BUTTONHOVER" when that changes.
        void SetHoverWindow(const Window* window) { m_pHoverWindow = window; }
        void UpdateHoverSound();

        // The listener frame of positional sounds: a vector from camera 0
        // turned into the camera's orientation (unchanged without a camera).
        Vector3 GetListenerRelativeVector(const Vector3& fromListener) const;

        SoundDataPool& GetSoundDataPool() { return m_SoundDataPool; }
        // NULL until the system allocated its first sound.
        const Pool* GetSoundPool() const { return m_pSoundPool; }
        int GetPlayingCount() const { return m_SoundsBeingPlayed.Size(); }
        Sound* GetPlayingSound(int index) const { return m_SoundsBeingPlayed[index]; }
        bool IsDialoguePlaying() const { return m_IsDialoguePlaying; }
        bool IsGamePaused() const { return m_IsGamePaused; }
        // 0 for a type that is no volume group.
        float GetGroupVolume(int type) const { return IsGroup(type) ? m_GroupVolume[type] : 0.0f; }
        float GetGroupScale(int type) const { return IsGroup(type) ? m_GroupScale[type] : 0.0f; }

        bool GetPlayInterfaceSounds() const { return m_PlayInterfaceSounds; }
        void SetPlayInterfaceSounds(bool play) { m_PlayInterfaceSounds = play; }
        // The host window's state: nothing starts while it is hidden, nor
        // (with "SoundStopWhenWindowLosesFocus") while it has no focus.
        void SetWindowHidden(bool isHidden) { m_IsWindowHidden = isHidden; }
        void SetWindowFocused(bool isFocused) { m_IsWindowFocused = isFocused; }
        void SetForcePlay(bool force) { m_ForcePlay = force; }

        // The later subsystems; NULL for none. The game object's start-up
        // sets the pause state (its pause counters); a started galaxy sets
        // the moving sounds (its sound positions).
        void SetPauseState(const SoundPauseState* state) { m_pPauseState = state; }
        const SoundPauseState* GetPauseState() const { return m_pPauseState; }
        void SetMovingSoundUpdater(MovingSoundUpdater* updater) { m_pMovingSounds = updater; }
        // The listener is camera 0 of the galaxy view while the game runs.
        void SetListener(const SoundListener* listener) { m_pListener = listener; }
        const SoundListener* GetListener() const { return m_pListener; }
        // The game's debug menu while a game is started up.
        void SetDebugOptions(SoundDebugOptions* options) { m_pDebugOptions = options; }
        SoundDebugOptions* GetDebugOptions() const { return m_pDebugOptions; }

    private:
        static bool IsGroup(int type) { return type >= 0 && type < SoundType::EnumSize; }
        template <class T>
        T* AllocateSound(SoundData* data);
        void FreeSound(Sound* sound);
        // Shared refusals of PlayStereo and Play3D before a sound is allocated.
        bool MayStartManaged(SoundData& data) const;
        void StartManaged(Sound* sound);
        void HandOver(Sound& owned, Sound& managed, float fadeOutTime);

        bool IsInPlayingList(const Sound* sound) const;
        // False (reported) when the list is full or already holds the sound.
        bool AddToPlaying(Sound* sound);
        void RemoveFromPlaying(Sound* sound);
        // Removes the sound, tells its data when it held a channel, frees it
        // when managed.
        void Stop(Sound* sound);

        bool ReadPausedState() const;
        void ApproachGroupVolumes();
        void Sweep(float elapsedSeconds);
        void ApplyPausedState();
        static bool IsPausable(const Sound* sound);

        FixedVector<Sound*, MAX_NUM_SOUNDS> m_SoundsBeingPlayed;
        SoundDataPool m_SoundDataPool;
        Pool* m_pSoundPool = nullptr;
        bool m_IsWindowHidden = false;
        bool m_IsWindowFocused = false;
        bool m_PlayInterfaceSounds = true;
        bool m_IsDialoguePlaying = false;
        bool m_IsGamePaused = false;
        bool m_VolumesChanged = false;
        int m_StopInterval = 1;
        int m_MovingSoundInterval = 50;
        int m_ChannelCountInterval = 1;
        const Window* m_pHoverWindow = nullptr;
        const Window* m_pLastHoverWindow = nullptr;
        bool m_ForcePlay = false;
        bool m_IsStressTestOn = false;
        float m_GroupScale[SoundType::EnumSize] = {0.8f, 1.0f, 1.0f, 1.0f};
        float m_GroupVolume[SoundType::EnumSize] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Real time of the last update that stepped the fades; -1 before the first.
        float m_LastUpdateTime = -1.0f;

        const SoundPauseState* m_pPauseState = nullptr;
        MovingSoundUpdater* m_pMovingSounds = nullptr;
        const SoundListener* m_pListener = nullptr;
        SoundDebugOptions* m_pDebugOptions = nullptr;
    };

    extern SoundSystem g_SoundSystem;
}
