/*
 * Tests how the global music system picks, starts, fades and describes tracks. Action and emotion
 * levels decide which tracks are valid, and the valid ones become candidates sorted by
 * correlation, lowest first. A context holds a track name, position and volume, and
 * PlayContextTrack starts that track on the one music sound. The fixture begins in the front end
 * with music not allowed, so tests about a running game call SetFrontEnd(false), and those that
 * need sound call UpdateUntilAudible and SetAllowMusic(true) before playing.
 */
#include "Engine/Sound/MusicSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "SoundTestFixture.h"
#include "Support/FakeClock.h"
#include "Support/TestDebugText.h"
#include "Support/TextBody.h"

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using MusicSystemTest = Kvar::Test::SoundTest;

        // Builds a context and hands it to the music system. The returned pointer is for changing
        // or selecting the context afterwards; no test here deletes it.
        MusicContext* AddContext(const char16_t* track, float position)
        {
            MusicContext* context = new MusicContext;
            context->trackName = track;
            context->position = position;
            // With no fade-in time the track starts straight at its target volume, so tests can
            // compare the volume without advancing time.
            context->fadeInTime = 0.0f;
            // This value comes back in later checks: as the volume of a started track, and in the
            // fade rate of -200 / 3.
            context->targetVolume = 200.0f;
            g_MusicSystem.AddContext(context);
            return context;
        }

        // A stand-in entity: the music system only passes it back to the game to name it.
        const Entity* PlaceAt(int n)
        {
            // Gives distinct non-null addresses 16 bytes apart; n = 1 gives 0x1010. Nothing lies
            // behind them, so they may be compared or used as map keys but never dereferenced.
            return reinterpret_cast<const Entity*>(static_cast<uintptr_t>(0x1000 + 16 * n));
        }
    }

    TEST_F(MusicSystemTest, ATrackIsValidWithinItsRanges)
    {
        const SoundData* calm = &Data(u"MUSIC_CALM"); // action 0.5 +- 0.25, emotion 0 +- 0.5
        // In the front end this track would be refused whatever its levels, so the mode has to
        // change before the ranges can be tested.
        g_MusicSystem.SetFrontEnd(false);
        struct Row
        {
            float action, emotion;
            bool isValid;
        };
        // Both limits belong to the range: action 0.75 and the corner of 0.25 with -0.5 are valid,
        // while 0.76 and 0.51 are just outside. One level out of range is enough to refuse the
        // track.
        for (const Row& row : {Row{0.75f, 0.0f, true}, Row{0.76f, 0.0f, false}, Row{0.25f, -0.5f, true},
                               Row{0.5f, 0.51f, false}})
        {
            EXPECT_EQ(row.isValid, g_MusicSystem.IsTrackValid(calm, row.action, row.emotion))
                << row.action << " " << row.emotion;
        }
        // Null data counts as an invalid track and is not reported, so callers may pass the result
        // of a failed lookup.
        EXPECT_FALSE(g_MusicSystem.IsTrackValid(nullptr, 0.5f, 0.0f));
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, TheFrontEndAdmitsOnlyItsOwnTrack)
    {
        const SoundData* frontEnd = &Data(u"MUSIC_FRONTEND");
        const SoundData* calm = &Data(u"MUSIC_CALM");
        EXPECT_TRUE(g_MusicSystem.IsFrontEnd());
        EXPECT_TRUE(g_MusicSystem.IsTrackValid(frontEnd, 0.5f, 0.0f));
        EXPECT_FALSE(g_MusicSystem.IsTrackValid(calm, 0.5f, 0.0f));
        // The levels stay at 0.5 and 0.0, which suit both tracks, so the mode alone swaps the two
        // answers.
        g_MusicSystem.SetFrontEnd(false);
        EXPECT_FALSE(g_MusicSystem.IsTrackValid(frontEnd, 0.5f, 0.0f));
        EXPECT_TRUE(g_MusicSystem.IsTrackValid(calm, 0.5f, 0.0f));
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, RecentlyPlayedTracksCorrelateWorseByRealTime)
    {
        SoundData& theme = Data(u"MUSIC_THEME_3"); // action 0.6, emotion 0
        Kvar::Test::FakeClock clock;
        struct Row
        {
            float lastPlayTime;
            uint32_t realMilliseconds;
            float recency;
        };
        // The elapsed times are 900, 2000 and 0 seconds, giving 0.5, 0 and 1. That fits a straight
        // fall from 1 to 0 over 1800 seconds: 1 - 900 / 1800 = 0.5. A last play time of -1 means
        // never played; read as a time, it would be 11 seconds ago and give almost 1 instead of 0.
        for (const Row& row : {Row{100.0f, 1000000, 0.5f}, Row{100.0f, 2100000, 0.0f}, Row{100.0f, 100000, 1.0f},
                               Row{-1.0f, 10000, 0.0f}})
        {
            // The last play time is in seconds while the clock below is set in milliseconds, so
            // 100.0 and 100000 are the same moment.
            theme.lastPlayTime = row.lastPlayTime;
            clock.SetRealTime(row.realMilliseconds);
            // A game started since restarts its seconds: that changes nothing.
            g_TimeSystem.SetGameTime(0, 0.0);
            // A new list for each row, so that index 0 is the candidate of this row.
            MusicSystem::Candidates candidates;
            g_MusicSystem.AddValidMusic(candidates, &theme, 0.5f, 0.2f);
            ASSERT_EQ(1, candidates.Size());
            // The correlation adds recency, the distance in action and half the distance in
            // emotion. For the first row that is 0.5 + |0.6 - 0.5| + 0.5 * |0 - 0.2| = 0.7. A
            // lower sum is a better match, so a recent play pushes a track back.
            EXPECT_FLOAT_EQ(row.recency + 0.1f + 0.5f * 0.2f, candidates[0].correlation)
                << row.lastPlayTime << " at " << row.realMilliseconds;
        }
        capture.TakeAll(); // the time system's lines
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, CandidatesComeFromThePlayerTheContextAndTheGame)
    {
        g_MusicSystem.SetFrontEnd(false);
        // The local player's index selects whose music list is gathered, here that of player 2.
        world.localPlayerIndex = 2;
        Kvar::Test::TestSoundWorld::Add(world.players[2].music, u"MUSIC_CALM");
        Kvar::Test::TestSoundWorld::Add(world.players[2].music, u"MUSIC_FRONTEND"); // never valid in a game
        Kvar::Test::TestSoundWorld::Add(world.players[5].scare, u"MUSIC_THEME_6");
        MusicContext* context = AddContext(u"MUSIC_CALM", 0.0f);
        // Links the context to player 5, whose scare list joins the candidates when the last
        // argument of GatherValidMusic is true.
        context->scarePlayerIndex = 5;
        g_MusicSystem.SetCurrentContext(context);

        MusicSystem::Candidates candidates;
        // MUSIC_THEME_2 is passed as the current track, which keeps it out of the result so that a
        // change leads to another track.
        g_MusicSystem.GatherValidMusic(&Data(u"MUSIC_THEME_2"), candidates, 0.5f, 0.0f, true);
        std::vector<std::u16string> names;
        for (const ValidMusic& candidate : candidates)
        {
            // Duplicates are kept: MUSIC_THEME_6 comes once from the game's themes and once from
            // player 5's scare list. MUSIC_CALM and MUSIC_THEME_1 both match exactly, and the
            // player's track stands first because it was gathered first.
            names.emplace_back(candidate.data->name.Get());
        }
        // Lowest correlation first; equal ones in gathering order; the
        // current track and the missing theme are left out.
        EXPECT_EQ((std::vector<std::u16string>{u"MUSIC_CALM", u"MUSIC_THEME_1", u"MUSIC_THEME_3", u"MUSIC_THEME_4",
                                               u"MUSIC_THEME_5", u"MUSIC_THEME_6", u"MUSIC_THEME_6"}),
                  names);

        // Emptied first, so that the count below belongs to the second call alone.
        candidates.Clear();
        g_MusicSystem.GatherValidMusic(nullptr, candidates, 0.5f, 0.0f, false);
        // Again seven, but not the same seven: with no current track MUSIC_THEME_2 is back, and
        // the second MUSIC_THEME_6 has gone with the scare list.
        EXPECT_EQ(7, candidates.Size()) << "without the context's scare themes";
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, TheVolumeFollowsTheCameraInBattleAndDropsForDialogue)
    {
        UpdateUntilAudible();
        EXPECT_FLOAT_EQ(255.0f, g_MusicSystem.GetBestVolume()) << "the front end";
        g_MusicSystem.SetFrontEnd(false);
        // Outside the front end the base volume is 0.7 of the full 255.
        EXPECT_FLOAT_EQ(0.7f * 255.0f, g_MusicSystem.GetBestVolume());
        g_MusicSystem.SetActionLevel(0.2f);
        world.cameraDistance = 12500.0f;
        // The share falls from 1.0 at a distance of 5000 to 0.7 at 20000. The distance 12500 is
        // halfway, so the share is 0.85.
        EXPECT_FLOAT_EQ(0.85f * 255.0f, g_MusicSystem.GetBestVolume());
        world.cameraDistance = 1000.0f;
        EXPECT_FLOAT_EQ(255.0f, g_MusicSystem.GetBestVolume()) << "clamped to 5000";
        world.cameraDistance = 12500.0f;
        // Dialogue takes 0.3 off the share, so the same camera distance now gives 0.85 - 0.3 =
        // 0.55.
        g_SoundSystem.PlayStereo(u"DIALOGUE_HELLO");
        ASSERT_TRUE(g_SoundSystem.IsDialoguePlaying());
        EXPECT_FLOAT_EQ(0.55f * 255.0f, g_MusicSystem.GetBestVolume());
        g_Settings.SetBool(Settings::Index::ChangeMusicVolumeInBattle, false);
        // Camera distance and dialogue are as before, yet the result is the plain 0.7: with the
        // setting off, neither of them changes the volume.
        EXPECT_FLOAT_EQ(0.7f * 255.0f, g_MusicSystem.GetBestVolume());
        capture.ExpectNone();
    }

    // The timer starts a million seconds back, so the first change is due at once.
    TEST_F(MusicSystemTest, ANewGameAllowsMusicAndAsksForAThemeChange)
    {
        g_MusicSystem.ResetForNewGame();
        EXPECT_TRUE(g_MusicSystem.IsMusicAllowed());
        EXPECT_TRUE(g_MusicSystem.IsTrackChangePending());
        Kvar::Test::TestDebugText text;
        g_MusicSystem.GetDebugText(text);
        // Guards the two index reads below, which would otherwise run past the end of a shorter
        // text.
        ASSERT_LE(2u, text.lines.size());
        EXPECT_EQ(u"AllowMusic: True IsPlaying: False", text.lines[0]);
        EXPECT_EQ(u"ChangeTimer: 1000000.00 ", text.lines[1]);
        g_MusicSystem.RestartChangeTimer();
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, TheDebugTextStarsTheBestFourOfSixChoices)
    {
        g_MusicSystem.SetFrontEnd(false);
        // Matches MUSIC_THEME_1 exactly, so its correlation is 0.00 and the later themes follow in
        // steps of 0.05.
        g_MusicSystem.SetActionLevel(0.5f);
        world.localPlayerIndex = 0;
        world.showValidMusicTracks = true;
        world.cameraDistance = 20000.0f; // far from the battle: the game's volume
        // Only the second context has an entity, so it is listed under this name; the one without
        // an entity is listed as Space.
        world.entityNames[PlaceAt(1)] = u"Planet Ardo";
        MusicContext* space = AddContext(u"MUSIC_CALM", 12.25f);
        MusicContext* planet = AddContext(u"MUSIC_THEME_1", 0.0f);
        planet->entity = PlaceAt(1);
        planet->scarePlayerIndex = 3;
        // The current context is the one that gets the star in the context list.
        g_MusicSystem.SetCurrentContext(space);

        Kvar::Test::TestDebugText text;
        g_MusicSystem.GetDebugText(text);
        // A star marks the current context and, further down, the four choices with the lowest
        // correlation. MUSIC_CALM is just a context's track here, in no list that is gathered, so
        // it is not among the choices. The position 12.25 prints as 12.2, and the volume is shown
        // as a share, not on the scale up to 255. Spaces at line ends are compared too.
        const std::vector<std::u16string> expected = {
            u"AllowMusic: False IsPlaying: False",
            u"ChangeTimer: 0.00 ",
            u"Local: No BestVolume: 0.70",
            u"Current Action: 0.50 Emotion: 0.00 ",
            u"No track playing",
            u"Danger: 0.00 Importance: 0.00",
            u"Action from weaponfire: 0.00 supply: 0.00, fighterZoom: 0.00",
            u"LocalFriendlySupply: 0 LocalEnemySupply: 0 ImportantSupply: 0",
            u"",
            u"**Contexts",
            u"* Space Track: MUSIC_CALM Position: 12.2 LastVisited: 0.00 Scare: -1",
            u"  Planet Ardo Track: MUSIC_THEME_1 Position: 0.0 LastVisited: 0.00 Scare: 3",
            u"",
            u"**Choices",
            u"* MUSIC_THEME_1 Correlation: 0.00",
            u"* MUSIC_THEME_2 Correlation: 0.05",
            u"* MUSIC_THEME_3 Correlation: 0.10",
            u"* MUSIC_THEME_4 Correlation: 0.15",
            u"  MUSIC_THEME_5 Correlation: 0.20",
            u"  MUSIC_THEME_6 Correlation: 0.25",
        };
        EXPECT_EQ(expected, text.lines);
        EXPECT_EQ(1, text.renderCount);
        // Right-aligned with a margin of 5: a client width of 1024 and a block width of 300 would
        // give 1024 - 300 - 5 = 719.
        EXPECT_EQ(g_Core.GetClientWidth() - text.GetBlockWidth() - 5, text.renderX);
        EXPECT_EQ(10, text.renderY);
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, TheDebugTextDescribesThePlayingTrack)
    {
        UpdateUntilAudible();
        g_MusicSystem.SetFrontEnd(false);
        g_MusicSystem.SetAllowMusic(true);
        // Above the track's upper action limit of 0.75. The track is started all the same, since
        // playing a context's track does not ask whether it is valid; the text then shows IsValid
        // as False.
        g_MusicSystem.SetActionLevel(0.9f);
        MusicContext* context = AddContext(u"MUSIC_CALM", 0.0f);
        g_MusicSystem.SetCurrentContext(context);
        g_MusicSystem.PlayContextTrack(*context);
        Kvar::Test::TestDebugText text;
        g_MusicSystem.GetDebugText(text);
        ASSERT_GE(text.lines.size(), 7u);
        EXPECT_EQ(u"AllowMusic: True IsPlaying: True", text.lines[0]);
        EXPECT_EQ(u"Track: MUSIC_CALM IsValid: False ", text.lines[4]);
        // The track's own level comes first, then the range with its upper end before the lower:
        // 0.50 + 0.25 and 0.50 - 0.25.
        EXPECT_EQ(u"Action  level: 0.50 Range: 0.75 - 0.25", text.lines[5]);
        EXPECT_EQ(u"Emotion level: 0.00 Range: 0.50 - -0.50", text.lines[6]);
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, AContextTrackStartsWhereTheContextLeftIt)
    {
        UpdateUntilAudible();
        // The length is in milliseconds, so the stream lasts 120 seconds and the start at 42
        // seconds lies inside it.
        audio.SetStreamLength(u"Calm.ogg", 120000);
        MusicContext* context = AddContext(u"MUSIC_CALM", 42.0f);
        g_MusicSystem.PlayContextTrack(*context);
        // While music is not allowed the call does nothing and is not remembered, so it has to be
        // made again after SetAllowMusic.
        EXPECT_FALSE(g_MusicSystem.GetMusic().HasChannel()) << "music is not allowed yet";

        g_MusicSystem.SetAllowMusic(true);
        g_MusicSystem.PlayContextTrack(*context);
        const SoundMusic& music = g_MusicSystem.GetMusic();
        ASSERT_TRUE(music.HasChannel());
        EXPECT_EQ(&Data(u"MUSIC_CALM"), music.GetSoundData());
        // The context keeps its position in seconds and the stream in milliseconds: 42.0 becomes
        // 42000.
        EXPECT_EQ(42000, audio.FindChannel(music.GetChannel())->streamPosition);
        EXPECT_FLOAT_EQ(200.0f, music.GetVolume()) << "the context's volume, no fade";
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, SwitchingTracksFadesTheOldOneOut)
    {
        UpdateUntilAudible();
        g_MusicSystem.SetAllowMusic(true);
        g_MusicSystem.SetFadeOutTime(3.0f);
        MusicContext* context = AddContext(u"MUSIC_CALM", 0.0f);
        g_MusicSystem.SetCurrentContext(context);
        g_MusicSystem.PlayContextTrack(*context);
        // Read before the switch, because afterwards the music sound holds the new track and the
        // old channel is found only on the fading sound.
        const int calmChannel = g_MusicSystem.GetMusic().GetChannel();

        g_MusicSystem.SwitchToTrack(u"MUSIC_THEME_2");
        // The switch is written into the current context, which takes over the new track name and
        // is marked as switched.
        EXPECT_TRUE(context->switched);
        EXPECT_EQ(u"MUSIC_THEME_2", std::u16string(context->trackName.Get()));
        EXPECT_EQ(&Data(u"MUSIC_THEME_2"), g_MusicSystem.GetMusic().GetSoundData());
        // The old and the new track play side by side during the fade; the old one is at index 0.
        ASSERT_EQ(2, g_SoundSystem.GetPlayingCount());
        const Sound* fading = g_SoundSystem.GetPlayingSound(0);
        // The fading sound now belongs to the sound system and keeps its channel, so the old track
        // plays on without a restart.
        EXPECT_TRUE(fading->IsManagedBySoundSystem());
        EXPECT_EQ(calmChannel, fading->GetChannel());
        // The volume has to go from 200 to 0 within the fade-out time of 3 seconds, which is about
        // -66.7 per second.
        EXPECT_FLOAT_EQ(-200.0f / 3.0f, fading->GetFadeRate());
        // A fading track still counts as playing under its own data until it ends.
        EXPECT_EQ(1, Data(u"MUSIC_CALM").GetPlayingCount());

        // Replacing a track that still plays on the music sound ends it under its own data.
        g_MusicSystem.PlayContextTrack(*AddContext(u"MUSIC_THEME_4", 0.0f));
        // PlayContextTrack replaces the track with no fade, unlike SwitchToTrack, so the playing
        // count of the old data drops to 0 at once.
        EXPECT_EQ(0, Data(u"MUSIC_THEME_2").GetPlayingCount());
        EXPECT_EQ(1, Data(u"MUSIC_THEME_4").GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, AMissingTrackStartsNothing)
    {
        UpdateUntilAudible();
        g_MusicSystem.SetAllowMusic(true);
        // No sound data has this name, so the lookup fails even though music is allowed.
        MusicContext* context = AddContext(u"MUSIC_NOWHERE", 0.0f);
        g_MusicSystem.PlayContextTrack(*context);
        // The pool reports the first miss of its life only; earlier tests looked up nothing missing.
        const std::vector<std::u16string> reports = capture.TakeTexts();
        EXPECT_LE(reports.size(), 1u);
        // A failed lookup leaves the music sound without data, and nothing is added to the playing
        // sounds.
        EXPECT_EQ(nullptr, g_MusicSystem.GetMusic().GetSoundData());
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, AnAnnouncementIsDrawnFromTheFreeStream)
    {
        Kvar::Test::TestSoundWorld::Add(world.players[1].announcement, u"ANNOUNCE_A");
        Kvar::Test::TestSoundWorld::Add(world.players[1].announcement, u"ANNOUNCE_B");
        Kvar::Test::TestSoundWorld::Add(world.players[1].announcement, u"ANNOUNCE_C");
        g_MusicSystem.PickRandomTrack(1);
        EXPECT_EQ(u"", std::u16string(g_MusicSystem.GetRequestedTrackName())) << "no current context";

        MusicContext* context = AddContext(u"MUSIC_CALM", 0.0f);
        g_MusicSystem.SetCurrentContext(context);
        // This flag keeps the requested track name empty although player 1 has three announcements
        // to choose from.
        context->noAnnouncement = true;
        g_MusicSystem.PickRandomTrack(1);
        EXPECT_EQ(u"", std::u16string(g_MusicSystem.GetRequestedTrackName()));

        context->noAnnouncement = false;
        // Both streams are copied by value before the pick. Drawing from the copies does not
        // advance the real streams, and the copies keep the state from before the call.
        RandomStream expected = g_Core.GetRandomStream();
        RandomStream simulation = g_Core.GetDeterministicRandomStream();
        g_MusicSystem.PickRandomTrack(1);
        const char16_t* names[] = {u"ANNOUNCE_A", u"ANNOUNCE_B", u"ANNOUNCE_C"};
        // The copy starts from the same state as the stream used by the pick, so RandomIndex(3)
        // gives the same index from 0 to 2 in both.
        EXPECT_EQ(std::u16string(names[expected.RandomIndex(3)]),
                  std::u16string(g_MusicSystem.GetRequestedTrackName()));
        RandomStream after = g_Core.GetDeterministicRandomStream();
        // The copies from before and after the pick agree in their next value only if nothing was
        // drawn in between. A draw from this stream would shift the later values the simulation
        // gets.
        EXPECT_EQ(simulation.NextUnit(), after.NextUnit()) << "the simulation's stream is untouched";
        capture.ExpectNone();
    }

    TEST_F(MusicSystemTest, ThemesAreReadFromTheGameFileAndKeptWhenItFails)
    {
        // A reference to the live list, so the sizes checked below show the effect of each load
        // without fetching it again.
        const SoundIDVector& themes = g_MusicSystem.GetThemes();
        ASSERT_EQ(7, themes.Size());
        EXPECT_EQ(u"MUSIC_THEME_1", std::u16string(themes[0].GetName()));
        // A theme is kept by name even if no sound data exists for it; it is left out later, when
        // candidates are gathered.
        EXPECT_EQ(u"MUSIC_MISSING", std::u16string(themes[6].GetName()));

        // The file announces two themes and holds one. The load fails as a whole: the seven old
        // themes stay, and ONE does not get in.
        data.AddGameInfo("Game.musicdata", Kvar::Test::TEXT_FILE_HEADER + "musicThemeCount 2\r\nmusicTheme \"ONE\"\r\n");
        g_MusicSystem.Load();
        EXPECT_FALSE(capture.TakeTexts().empty()) << "the short file is reported";
        EXPECT_EQ(7, themes.Size());

        // This text matches neither of the accepted file forms. It is reported and leaves the list
        // as it was, like the short file.
        data.Folder().WriteBytes("GameInfo/Game.musicdata", "neither form");
        g_MusicSystem.Load();
        EXPECT_FALSE(capture.TakeTexts().empty());
        EXPECT_EQ(7, themes.Size());

        // Unloaded, nothing is kept until a file is read again.
        g_MusicSystem.UnloadThemes();
        EXPECT_EQ(0, themes.Size());
        data.AddGameInfo("Game.musicdata", Kvar::Test::TEXT_FILE_HEADER +
                                               "musicThemeCount 1\r\nmusicTheme \"ONE\"\r\n");
        // Count and entries agree this time, so the load succeeds and the list holds exactly the
        // one theme of the file.
        g_MusicSystem.Load();
        ASSERT_EQ(1, themes.Size());
        EXPECT_EQ(u"ONE", std::u16string(themes[0].GetName()));
        capture.ExpectNone();
    }
}
