/*
 * Chooses, starts and replaces the tracks on the one music sound, m_Music. Theme lists go through
 * AddThemes, where IsTrackValid filters by action and emotion level and AddValidMusic scores what
 * is left; GatherValidMusic then sorts the result. Playback goes from SwitchToTrack, which fades
 * out the old track and rewrites the current context, to PlayContextTrack, which puts that
 * context's track on m_Music. Both paths depend on state set beforehand: the current context, the
 * levels and the game state. Without a game state only the game's own themes are gathered.
 */
#include "Engine/Sound/MusicSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/GameInfoFile.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MusicGameState.h"
#include "Engine/Sound/SoundDebugOptions.h"
#include "Engine/Sound/SoundDebugText.h"
#include "Engine/Sound/SoundListener.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* FRONT_END_TRACK_NAME = u"MUSIC_FRONTEND";

        // Music volume: full in the front end, lower in a game; in battle it
        // rises back to full as the camera closes in from FAR to NEAR.
        constexpr float FRONT_END_VOLUME = 1.0f;
        constexpr float GAME_VOLUME = 0.7f;
        constexpr float BATTLE_ACTION_LEVEL = 0.1f;
        constexpr float NEAR_DISTANCE = 5000.0f;
        constexpr float FAR_DISTANCE = 20000.0f;
        constexpr float DIALOGUE_VOLUME_DROP = 0.3f;
        // Far enough back that the first theme change of a game is due at once.
        constexpr float NEW_GAME_CHANGE_TIMER_START = -1000000.0f;

        // The debug block's distance from the screen's right edge, and its top.
        constexpr int DEBUG_TEXT_MARGIN = 5;
        constexpr int DEBUG_TEXT_TOP = 10;

        const char16_t* TrueFalse(bool value)
        {
            return value ? u"True" : u"False";
        }
    }

    // m_AllowMusic starts false, so PlayContextTrack does nothing until SetAllowMusic or
    // ResetForNewGame turns music on.
    MusicSystem::MusicSystem()
        : m_FrontEndTrackName(FRONT_END_TRACK_NAME)
    {
        m_ChangeTimer.Start();
    }

    MusicSystem::~MusicSystem()
    {
        // Contexts left by a run that never cleared them go with the system.
        ClearContexts();
    }

    // Touches only the timer and two flags. Themes, contexts and a track that is playing stay as
    // they are; old contexts remain until ClearContexts.
    void MusicSystem::ResetForNewGame()
    {
        m_ChangeTimer.StartAt(NEW_GAME_CHANGE_TIMER_START);
        m_AllowMusic = true;
        m_IsTrackChangePending = true;
    }

    void MusicSystem::Load()
    {
        ReadGameInfoFile(u"Game.musicdata", [this](Archive& archive) { ReadThemes(archive); });
    }

    void MusicSystem::UnloadThemes() { m_Themes = SoundIDVector(); }

    bool MusicSystem::ReadThemes(Archive& archive)
    {
        // Read into a local list first: a file that breaks off halfway must not leave a partial
        // list in m_Themes.
        SoundIDVector themes;
        ReadSoundIDs(archive, themes, u"musicThemeCount", u"musicTheme");
        if (archive.HasReadFailed())
        {
            return false;
        }
        m_Themes = themes;
        return true;
    }

    // Add a context only once, because ClearContexts deletes every entry. Adding it does not make
    // it current; SetCurrentContext does that.
    void MusicSystem::AddContext(MusicContext* context)
    {
        if (Verify(context != NULL))
        {
            m_Contexts.Add(context);
        }
    }

    void MusicSystem::ClearContexts()
    {
        for (MusicContext* context : m_Contexts)
        {
            delete context;
        }
        m_Contexts.Clear();
        // The current context may be one of those just deleted, and the methods here test it only
        // against NULL.
        m_pCurrentContext = NULL;
    }

    int MusicSystem::GetLocalPlayerIndex() const
    {
        return m_pGameState != NULL ? m_pGameState->GetLocalPlayerIndex() : -1;
    }

    // Only stores the name of a random announcement theme in m_RequestedTrackName; nothing is
    // played here. Each early return leaves the earlier request in place.
    void MusicSystem::PickRandomTrack(int playerIndex)
    {
        if (playerIndex == -1 || m_pCurrentContext == NULL || m_pCurrentContext->noAnnouncement ||
            m_pGameState == NULL)
        {
            return;
        }
        const SoundIDVector* announcements = m_pGameState->GetAnnouncementThemes(playerIndex);
        if (announcements == NULL || announcements->Size() < 1)
        {
            return;
        }
        // Not the simulation's stream: music is local to each machine.
        const int index = g_Core.GetRandomStream().RandomIndex(announcements->Size());
        m_RequestedTrackName = (*announcements)[index].GetName();
    }

    // Fades out what is playing, then makes the named track the current context's own and starts
    // it. Without a current context only the fade happens. When music is not allowed, the context
    // still takes the new name, and a later PlayContextTrack can start it.
    void MusicSystem::SwitchToTrack(const char16_t* name)
    {
        if (m_Music.HasChannel())
        {
            g_SoundSystem.FadeOutMusic(m_FadeOutTime);
        }
        if (m_pCurrentContext == NULL)
        {
            return;
        }
        m_pCurrentContext->switched = true;
        m_pCurrentContext->trackName = name;
        // The old position belonged to the track being replaced. PlayContextTrack overrides this 0
        // when a copy of the same track is still playing.
        m_pCurrentContext->position = 0.0f;
        PlayContextTrack(*m_pCurrentContext);
    }

    // Fade time and target volume come from the context, not from GetBestVolume. A refused call
    // changes nothing: a pending track change stays pending and the change timer runs on.
    void MusicSystem::PlayContextTrack(MusicContext& context)
    {
        if (!m_AllowMusic || context.trackName.IsEmpty())
        {
            return;
        }
        SoundData* data = g_SoundSystem.GetSoundDataPool().Find(context.trackName.Get(), true);
        // A track still on the music sound is ended under its own data
        // before the sound takes the new one, so that data is uncounted.
        if (m_Music.HasChannel() && m_Music.GetSoundData() != data)
        {
            g_SoundSystem.StopSound(m_Music);
        }
        m_Music.SetSoundData(data);
        // Another sound already playing the track (the copy of it fading
        // out) gives its stream over: the track goes on where it is.
        float startPosition = context.position;
        for (int i = 0; data != NULL && i < g_SoundSystem.GetPlayingCount(); ++i)
        {
            const Sound* playing = g_SoundSystem.GetPlayingSound(i);
            if (playing != &m_Music && playing->GetSoundData() == data && playing->HasChannel())
            {
                startPosition = -1.0f;
                break;
            }
        }
        g_SoundSystem.PlaySoundWithFade(m_Music, context.fadeInTime, context.targetVolume, startPosition);
        m_ChangeTimer.Start();
        m_IsTrackChangePending = false;
    }

    // Both levels must lie within the track's ranges, edges included: action level 0.5 with range
    // 0.25 accepts 0.25 to 0.75. A negative range, such as SoundData::Reset sets, can never match
    // because a distance is at least 0.
    bool MusicSystem::IsTrackValid(const SoundData* data, float actionLevel, float emotionLevel) const
    {
        if (data == NULL)
        {
            return false;
        }
        const bool isFrontEndTrack = data->name == m_FrontEndTrackName;
        if (m_IsFrontEnd != isFrontEndTrack)
        {
            return false;
        }
        return Math::Abs(data->actionLevel - actionLevel) <= data->actionRange &&
               Math::Abs(data->emotionLevel - emotionLevel) <= data->emotionRange;
    }

    // data must not be NULL; for AddThemes, IsTrackValid has ruled that out. Emotion distance
    // counts half. A track heard 450 seconds ago has recency (1800 - 450) / 1800 = 0.75; with
    // action distance 0.1 and emotion distance 0.2 it scores 0.75 + 0.1 + 0.1 = 0.95. An unplayed
    // track at distances 0.5 and 0.2 scores 0.6 and sorts ahead of it.
    void MusicSystem::AddValidMusic(Candidates& candidates, SoundData* data, float actionLevel,
                                    float emotionLevel) const
    {
        const float actionDistance = Math::Abs(data->actionLevel - actionLevel);
        const float emotionDistance = Math::Abs(data->emotionLevel - emotionLevel);
        // A track that never played is not recent at all.
        float recency = 0.0f;
        if (data->lastPlayTime >= 0.0f)
        {
            // The play stamp is real time (SoundData::OnPlayed); game seconds
            // restart at 0 with every game and would put a track played
            // before it in the future.
            const double sincePlayed = double(g_TimeSystem.GetRealTime()) - double(data->lastPlayTime);
            // Without the clamp a track last heard more than 1800 seconds ago would go below 0 and
            // beat one that never played.
            recency = Math::Clamp(float((RECENCY_SECONDS - sincePlayed) / RECENCY_SECONDS), 0.0f, 1.0f);
        }
        ValidMusic candidate;
        candidate.data = data;
        candidate.correlation = recency + actionDistance + 0.5f * emotionDistance;
        candidates.Add(candidate);
    }

    // Works through one theme list, which may be NULL. The current track is left out so that it
    // cannot be chosen to follow itself, and names with no sound data are skipped. Duplicates are
    // not looked for: a track named in two lists is added twice.
    void MusicSystem::AddThemes(const SoundIDVector* themes, const SoundData* currentTrack, Candidates& candidates,
                                float actionLevel, float emotionLevel) const
    {
        if (themes == NULL)
        {
            return;
        }
        SoundDataPool& pool = g_SoundSystem.GetSoundDataPool();
        for (const SoundID& theme : *themes)
        {
            SoundData* data = pool.Find(theme.GetName(), false);
            if (data == NULL || (currentTrack != NULL && data->name == currentTrack->name))
            {
                continue;
            }
            if (IsTrackValid(data, actionLevel, emotionLevel))
            {
                AddValidMusic(candidates, data, actionLevel, emotionLevel);
            }
        }
    }

    // Appends to candidates without clearing it, so entries already there are sorted in with the
    // new ones. Player themes need a local player, while scare themes use the player index stored
    // in the context. The game's own themes are tried in either case.
    void MusicSystem::GatherValidMusic(const SoundData* currentTrack, Candidates& candidates, float actionLevel,
                                       float emotionLevel, bool includeContext) const
    {
        const int localPlayer = GetLocalPlayerIndex();
        if (localPlayer != -1 && m_pGameState != NULL)
        {
            AddThemes(m_pGameState->GetMusicThemes(localPlayer), currentTrack, candidates, actionLevel, emotionLevel);
        }
        if (includeContext && m_pCurrentContext != NULL && m_pCurrentContext->scarePlayerIndex != -1 &&
            m_pGameState != NULL)
        {
            AddThemes(m_pGameState->GetScareThemes(m_pCurrentContext->scarePlayerIndex), currentTrack, candidates,
                      actionLevel, emotionLevel);
        }
        AddThemes(&m_Themes, currentTrack, candidates, actionLevel, emotionLevel);
        // A stable sort keeps equal scores in the order gathered: player themes, then scare
        // themes, then the game's own.
        std::stable_sort(candidates.begin(), candidates.end(), [](const ValidMusic& a, const ValidMusic& b) {
            return a.correlation < b.correlation;
        });
    }

    // Battle and dialogue change the volume only while the ChangeMusicVolumeInBattle setting is
    // on. With both at work in a game at camera distance 12500, the result is 0.85 - 0.3 = 0.55 of
    // full, or 140.25 on the channel scale.
    float MusicSystem::GetBestVolume() const
    {
        float volume = m_IsFrontEnd ? FRONT_END_VOLUME : GAME_VOLUME;
        if (g_Settings.GetBool(Settings::Index::ChangeMusicVolumeInBattle))
        {
            const SoundListener* camera = g_SoundSystem.GetListener();
            if (m_ActionLevel > BATTLE_ACTION_LEVEL && camera != NULL)
            {
                const float distance = Math::Clamp(camera->GetDistance(), NEAR_DISTANCE, FAR_DISTANCE);
                // A straight line through full volume at NEAR_DISTANCE and the base volume at
                // FAR_DISTANCE. From 0.7 the slope is -0.3 / 15000 = -0.00002, so distance 12500
                // gives 0.7 + 7500 * 0.00002 = 0.85. In the front end the slope is 0 and the
                // volume stays 1.
                const float slope = (volume - 1.0f) / (FAR_DISTANCE - NEAR_DISTANCE);
                volume = slope * distance + (volume - FAR_DISTANCE * slope);
            }
            if (g_SoundSystem.IsDialoguePlaying())
            {
                volume -= DIALOGUE_VOLUME_DROP;
            }
        }
        return volume * float(AudioSystem::Constants::MAX_CHANNEL_VOLUME);
    }

    void MusicSystem::GetDebugText(SoundDebugText& text) const
    {
        FixedString<256> line;
        String::Format(line, u"AllowMusic: %s IsPlaying: %s", TrueFalse(m_AllowMusic), TrueFalse(m_Music.HasChannel()));
        text.AddLine(line.Get());
        String::Format(line, u"ChangeTimer: %.2f ", m_ChangeTimer.GetElapsedTime());
        text.AddLine(line.Get());
        const bool isLocal = m_pCurrentContext != NULL && m_pCurrentContext->entity != NULL;
        String::Format(line, u"Local: %s BestVolume: %.2f", isLocal ? u"Yes" : u"No",
                       GetBestVolume() / float(AudioSystem::Constants::MAX_CHANNEL_VOLUME));
        text.AddLine(line.Get());
        String::Format(line, u"Current Action: %.2f Emotion: %.2f ", m_ActionLevel, m_EmotionLevel);
        text.AddLine(line.Get());

        const SoundData* track = m_Music.GetSoundData();
        if (track != NULL)
        {
            String::Format(line, u"Track: %s IsValid: %s ", track->name,
                           TrueFalse(IsTrackValid(track, m_ActionLevel, m_EmotionLevel)));
            text.AddLine(line.Get());
            // The clamp is for display only; IsTrackValid compares against the unclamped range.
            String::Format(line, u"Action  level: %.2f Range: %.2f - %.2f", track->actionLevel,
                           Math::Clamp(track->actionLevel + track->actionRange, 0.0f, 1.0f),
                           Math::Clamp(track->actionLevel - track->actionRange, 0.0f, 1.0f));
            text.AddLine(line.Get());
            String::Format(line, u"Emotion level: %.2f Range: %.2f - %.2f", track->emotionLevel,
                           Math::Clamp(track->emotionLevel + track->emotionRange, -1.0f, 1.0f),
                           Math::Clamp(track->emotionLevel - track->emotionRange, -1.0f, 1.0f));
            text.AddLine(line.Get());
        }
        else
        {
            text.AddLine(u"No track playing");
        }
        String::Format(line, u"Danger: %.2f Importance: %.2f", m_Danger, m_Importance);
        text.AddLine(line.Get());
        String::Format(line, u"Action from weaponfire: %.2f supply: %.2f, fighterZoom: %.2f", m_ActionFromWeaponFire,
                       m_Supply, m_FighterZoom);
        text.AddLine(line.Get());
        String::Format(line, u"LocalFriendlySupply: %.0f LocalEnemySupply: %.0f ImportantSupply: %.0f",
                       m_LocalFriendlySupply, m_LocalEnemySupply, m_ImportantSupply);
        text.AddLine(line.Get());

        text.AddLine(u"");
        text.AddLine(u"**Contexts");
        for (const MusicContext* context : m_Contexts)
        {
            const char16_t* place = u"Space";
            if (context->entity != NULL && m_pGameState != NULL)
            {
                place = m_pGameState->GetEntityName(context->entity);
            }
            String::Format(line, u"%s %s Track: %s Position: %.1f LastVisited: %.2f Scare: %d",
                           context == m_pCurrentContext ? u"*" : u" ", place != NULL ? place : u"", context->trackName,
                           context->position, context->lastVisited, context->scarePlayerIndex);
            text.AddLine(line.Get());
        }

        const SoundDebugOptions* options = g_SoundSystem.GetDebugOptions();
        if (options != NULL && options->IsShowValidMusicTracksOn() && GetLocalPlayerIndex() != -1)
        {
            Candidates candidates;
            // The track on the music sound is passed as the current one, so it is missing from the
            // choices listed.
            GatherValidMusic(track, candidates, m_ActionLevel, m_EmotionLevel, !m_ExcludeContextThemes);
            text.AddLine(u"");
            text.AddLine(u"**Choices");
            for (int i = 0; i < candidates.Size(); ++i)
            {
                String::Format(line, u"%s %s Correlation: %.2f", i < m_NumBestChoices ? u"*" : u" ",
                               candidates[i].data->name, candidates[i].correlation);
                text.AddLine(line.Get());
            }
        }
        // Render comes last because the block's width depends on the lines added. With a client
        // area 1920 wide and a block 400 wide, the left edge is 1920 - 400 - 5 = 1515.
        text.Render(g_Core.GetClientWidth() - text.GetBlockWidth() - DEBUG_TEXT_MARGIN, DEBUG_TEXT_TOP);
    }
}
