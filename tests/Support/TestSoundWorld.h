#pragma once
// A stand-in for the later subsystems the sound and music systems ask: the
// game's pause state, the galaxy's moving sounds, camera 0, the debug menu's
// two toggles, and the players with their themes. Each is a plain field the
// test sets. Installed into g_SoundSystem and g_MusicSystem while it lives.

#include "Engine/Math/Matrix33.h"
#include "Engine/Sound/MovingSoundUpdater.h"
#include "Engine/Sound/MusicGameState.h"
#include "Engine/Sound/SoundDebugOptions.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/Sound/SoundListener.h"
#include "Engine/Sound/SoundPauseState.h"

#include <map>
#include <string>

namespace Kvar::Test
{
    class TestSoundWorld final : public SoundPauseState,
                                 public MovingSoundUpdater,
                                 public SoundListener,
                                 public SoundDebugOptions,
                                 public MusicGameState
    {
    public:
        struct PlayerThemes
        {
            SoundIDVector music;
            SoundIDVector scare;
            SoundIDVector announcement;
        };

        TestSoundWorld();
        ~TestSoundWorld();
        TestSoundWorld(const TestSoundWorld&) = delete;
        TestSoundWorld& operator=(const TestSoundWorld&) = delete;

        // Pause state.
        bool isClientDisconnected = true;
        bool isMultiplayerPaused = false;
        int singlePlayerPauseCount = 0;
        // Camera 0.
        Matrix33 orientation;
        float cameraDistance = 0.0f;
        // Debug toggles.
        bool stopAllSoundsRequested = false;
        bool showValidMusicTracks = false;
        // Players.
        int localPlayerIndex = -1;
        std::map<int, PlayerThemes> players;
        std::map<const Entity*, std::u16string> entityNames;

        int movingSoundUpdates = 0;

        bool IsGameClientDisconnected() const override { return isClientDisconnected; }
        bool IsMultiplayerPaused() const override { return isMultiplayerPaused; }
        int GetSinglePlayerPauseCount() const override { return singlePlayerPauseCount; }
        void UpdateMovingSounds() override { ++movingSoundUpdates; }
        const Matrix33& GetOrientation() const override { return orientation; }
        float GetDistance() const override { return cameraDistance; }
        bool IsStopAllSoundsRequested() const override { return stopAllSoundsRequested; }
        void ClearStopAllSoundsRequest() override { stopAllSoundsRequested = false; }
        bool IsShowValidMusicTracksOn() const override { return showValidMusicTracks; }
        int GetLocalPlayerIndex() const override { return localPlayerIndex; }
        const SoundIDVector* GetMusicThemes(int playerIndex) const override;
        const SoundIDVector* GetScareThemes(int playerIndex) const override;
        const SoundIDVector* GetAnnouncementThemes(int playerIndex) const override;
        const char16_t* GetEntityName(const Entity* entity) const override;

        // Adds a name to a theme list: world.Add(world.players[0].music, u"TRACK").
        static void Add(SoundIDVector& themes, const char16_t* name);
    };
}
