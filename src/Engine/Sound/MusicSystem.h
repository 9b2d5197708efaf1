#pragma once
// MusicSystem (g_MusicSystem): the game's one music channel and the choice of
// its tracks.
//
// Music tracks are the "music" entries of the sound data; each has an action
// and an emotion level with a range. A track is valid for the game's current
// levels when both lie within its ranges (in the front end only the
// front-end track can be valid, in a game never). Candidates come from the
// local player's music themes, the current context's scare themes and the
// game's own themes ("Game.musicdata": "musicThemeCount" "musicTheme"
// items); each valid one gets a correlation (distance from the levels plus
// how recently it played; lower is better), and the NUM_BEST_CHOICES lowest
// form the choice.
//
// Contexts are places with a track and a position in it of their own; a
// context's track starts on the music sound with the context's fade and
// volume, and a track that is replaced is handed to the sound system to fade
// out. The volume follows the camera's distance in battle and drops while a
// dialogue line plays.
//
// Players, places and the debug text come through narrow interfaces
// (MusicGameState, SoundDebugText); without them there is no local player.
// Life: constructed with static storage (no allocation); Load reads the
// themes and UnloadThemes forgets them; contexts are owned here and deleted
// by ClearContexts.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/Timer.h"

namespace Kvar
{
    class Archive;
    class Entity;
    class MusicGameState;
    class SoundData;
    class SoundDebugText;

    // A place with music of its own.
    struct MusicContext
    {
        // The place (its name names the context); NULL for open space.
        const Entity* entity = nullptr;
        FixedString<256> trackName;
        // Seconds into the track where it continues.
        float position = 0.0f;
        float lastVisited = 0.0f;
        float fadeInTime = 0.0f;
        float targetVolume = 0.0f;
        // Whose scare themes apply here; -1 for nobody's.
        int scarePlayerIndex = -1;
        // The track was switched by request.
        bool switched = false;
        // No random announcement is picked while this context is current.
        bool noAnnouncement = false;
    };

    // A candidate track and its correlation (lower is better).
    struct ValidMusic
    {
        SoundData* data = nullptr;
        float correlation = 0.0f;
    };

    class MusicSystem
    {
    public:
        using Candidates = DynamicVector<ValidMusic, 1>;

        static constexpr int NUM_BEST_CHOICES = 4;
        // Seconds after which a track counts as not recently played.
        static constexpr float RECENCY_SECONDS = 1800.0f;

        MusicSystem();
        ~MusicSystem();
        MusicSystem(const MusicSystem&) = delete;
        MusicSystem& operator=(const MusicSystem&) = delete;

        // Reads "Game.musicdata"; the themes stay as they were when it
        // cannot be found or read.
        void Load();
        // The same read from an open archive; false (nothing kept) when it failed.
        bool ReadThemes(Archive& archive);
        // The themes are forgotten (and their storage given back) until the next Load.
        void UnloadThemes();

        // Takes ownership of the context.
        void AddContext(MusicContext* context);
        void SetCurrentContext(MusicContext* context) { m_pCurrentContext = context; }
        MusicContext* GetCurrentContext() const { return m_pCurrentContext; }
        int GetContextCount() const { return m_Contexts.Size(); }
        void ClearContexts();

        void PickRandomTrack(int playerIndex);
        void SwitchToTrack(const char16_t* name);
        void PlayContextTrack(MusicContext& context);

        bool IsTrackValid(const SoundData* data, float actionLevel, float emotionLevel) const;
        void AddValidMusic(Candidates& candidates, SoundData* data, float actionLevel, float emotionLevel) const;
        // Gathers and sorts, lowest correlation first.
        void GatherValidMusic(const SoundData* currentTrack, Candidates& candidates, float actionLevel,
                              float emotionLevel, bool includeContext) const;

        // On the channel scale, 0 to 255.
        float GetBestVolume() const;
        void GetDebugText(SoundDebugText& text) const;

        SoundMusic& GetMusic() { return m_Music; }
        const SoundIDVector& GetThemes() const { return m_Themes; }
        const char16_t* GetFrontEndTrackName() const { return m_FrontEndTrackName.Get(); }
        const char16_t* GetRequestedTrackName() const { return m_RequestedTrackName.Get(); }

        bool IsMusicAllowed() const { return m_AllowMusic; }
        void SetAllowMusic(bool allow) { m_AllowMusic = allow; }
        bool IsFrontEnd() const { return m_IsFrontEnd; }
        void SetFrontEnd(bool isFrontEnd) { m_IsFrontEnd = isFrontEnd; }
        void SetExcludeContextThemes(bool exclude) { m_ExcludeContextThemes = exclude; }
        void RestartChangeTimer() { m_ChangeTimer.Start(); }
        // A new game: music is allowed and a theme change is asked for at
        // once (the change timer counts as long expired).
        void ResetForNewGame();
        bool IsTrackChangePending() const { return m_IsTrackChangePending; }
        float GetFadeOutTime() const { return m_FadeOutTime; }
        void SetFadeOutTime(float seconds) { m_FadeOutTime = seconds; }

        // The game's music levels.
        void SetActionLevel(float level) { m_ActionLevel = level; }
        void SetEmotionLevel(float level) { m_EmotionLevel = level; }
        float GetActionLevel() const { return m_ActionLevel; }
        float GetEmotionLevel() const { return m_EmotionLevel; }

        void SetGameState(const MusicGameState* state) { m_pGameState = state; }
        const MusicGameState* GetGameState() const { return m_pGameState; }

    private:
        int GetLocalPlayerIndex() const;
        void AddThemes(const SoundIDVector* themes, const SoundData* currentTrack, Candidates& candidates,
                       float actionLevel, float emotionLevel) const;

        SoundMusic m_Music;
        SoundIDVector m_Themes;
        DynamicVector<MusicContext*, 1> m_Contexts;
        MusicContext* m_pCurrentContext = nullptr;
        FixedString<256> m_FrontEndTrackName;
        FixedString<256> m_RequestedTrackName;
        int m_NumBestChoices = NUM_BEST_CHOICES;
        bool m_IsTrackChangePending = false;
        bool m_AllowMusic = false;
        bool m_ExcludeContextThemes = false;
        bool m_IsFrontEnd = true;
        Timer<1> m_ChangeTimer;
        float m_FadeOutTime = 0.0f;
        float m_ActionLevel = 0.0f;
        float m_EmotionLevel = 0.0f;
        float m_Danger = 0.0f;
        float m_Importance = 0.0f;
        float m_ActionFromWeaponFire = 0.0f;
        float m_Supply = 0.0f;
        float m_FighterZoom = 0.0f;
        float m_LocalFriendlySupply = 0.0f;
        float m_LocalEnemySupply = 0.0f;
        float m_ImportantSupply = 0.0f;
        const MusicGameState* m_pGameState = nullptr;
    };

    extern MusicSystem g_MusicSystem;
}
