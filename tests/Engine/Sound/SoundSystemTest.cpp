/*
 * Drives the global sound system against a fake audio device, clock and game world, and checks
 * which sounds start, how loud their channels are and when they are given back. Most of the tests
 * begin with UpdateUntilAudible, because the group volumes start at zero and a silent start is
 * refused. A sound is either owned by the test or managed by the system in its own pool, and
 * Update steps the volumes and sweeps out sounds that have ended. The tests therefore compare
 * three views: the system's playing list, the pool, and the calls and channels of the device.
 */
#include "Engine/Sound/SoundSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "SoundTestFixture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <cmath>
#include <string>

namespace Kvar
{
    namespace
    {
        using SoundSystemTest = Kvar::Test::SoundTest;

        // Counts only the sounds the system created itself; a sound object owned by a test is in
        // the playing list but not here. Fixed and dynamic elements are added up, and without a
        // pool the answer is 0.
        int ManagedSoundCount()
        {
            const Pool* pool = g_SoundSystem.GetSoundPool();
            return pool == nullptr ? 0 : int(pool->GetFixedElementCount() + pool->GetDynamicElementCount());
        }

        // Advances the frame tick to the next multiple of n.
        void AdvanceTickToMultipleOf(int n)
        {
            // The tick moves at least once, so a tick that already is a multiple goes on to the
            // next: from 30 with n = 30 the result is 60. Tests rely on this to hit a periodic
            // action a second time.
            g_TimeSystem.AdvanceFrameTick();
            while (g_TimeSystem.GetTick() % n != 0)
            {
                g_TimeSystem.AdvanceFrameTick();
            }
        }
    }

    TEST_F(SoundSystemTest, NothingStartsBeforeTheFirstUpdateThenTheGroupVolumeScalesTheChannel)
    {
        g_SoundSystem.PlayStereo(u"LASER");
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount()) << "every group is silent before the first update";
        EXPECT_EQ(0, audio.CountCalls("PlaySample"));
        EXPECT_EQ(0, ManagedSoundCount()) << "a refused start gives its sound back";

        g_SoundSystem.Update();
        // Each update moves a group's volume by 1/150 towards its setting, so one update is just
        // enough for a sound to be heard.
        EXPECT_FLOAT_EQ(1.0f / 150.0f, g_SoundSystem.GetGroupVolume(SoundType::Effect));
        g_SoundSystem.PlayStereo(u"LASER");
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        const Sound* laser = LastPlaying();
        EXPECT_TRUE(laser->IsManagedBySoundSystem());
        EXPECT_FLOAT_EQ(255.0f, laser->GetVolume()) << "no fade-in: the target at once";
        // ceil(1/150 x 255) = 2
        EXPECT_EQ(2, audio.FindChannel(laser->GetChannel())->volume);

        // 150 steps reach full volume; the other 50 show that it stops at 1.
        for (int i = 0; i < 200; ++i)
        {
            g_SoundSystem.Update();
        }
        EXPECT_FLOAT_EQ(1.0f, g_SoundSystem.GetGroupVolume(SoundType::Effect));
        EXPECT_FLOAT_EQ(1.0f, g_SoundSystem.GetGroupVolume(SoundType::Music));
        EXPECT_EQ(255, audio.FindChannel(laser->GetChannel())->volume) << "playing sounds follow their group";
        g_Settings.SetFloat(Settings::Index::SoundEffectVolume, 0.5f);
        g_SoundSystem.Update();
        // The setting dropped to 0.5, but the volume takes a single step and does not jump.
        EXPECT_FLOAT_EQ(1.0f - 1.0f / 150.0f, g_SoundSystem.GetGroupVolume(SoundType::Effect));
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, MusicIsScaledAndTheFrontEndTrackDoubled)
    {
        UpdateUntilAudible();
        g_Settings.SetFloat(Settings::Index::SoundMusicVolume, 0.25f);
        // Going from 1 to 0.25 takes 0.75 x 150 = 112.5 steps, so 120 updates are enough to
        // arrive.
        for (int i = 0; i < 120; ++i)
        {
            g_SoundSystem.Update();
        }
        SoundMusic music;
        music.SetSoundData(&Data(u"MUSIC_CALM"));
        // group 0.25 x scale 0.8 = 0.2
        EXPECT_FLOAT_EQ(std::ceil(0.2f * 100.0f), music.CalculateActualVolume(100.0f));
        music.SetSoundData(&Data(u"MUSIC_FRONTEND"));
        // The front-end track counts double: 0.25 x 0.8 x 2 = 0.4.
        EXPECT_FLOAT_EQ(std::ceil(0.4f * 100.0f), music.CalculateActualVolume(100.0f));
        SoundStereo stereo;
        // The same entry in a stereo sound still gets the 0.8 of its music type, but not the
        // doubling, which depends on the class of the sound as well.
        stereo.SetSoundData(&Data(u"MUSIC_FRONTEND"));
        EXPECT_FLOAT_EQ(std::ceil(0.2f * 100.0f), stereo.CalculateActualVolume(100.0f)) << "only a music sound";
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, SixtyFourPlayingRefuseTheNextWithoutAllocating)
    {
        UpdateUntilAudible();
        for (int i = 0; i < SoundSystem::MAX_NUM_SOUNDS; ++i)
        {
            g_SoundSystem.PlayStereo(u"SPARK");
        }
        EXPECT_EQ(SoundSystem::MAX_NUM_SOUNDS, g_SoundSystem.GetPlayingCount());
        const int plays = audio.CountCalls("PlaySample");
        g_SoundSystem.PlayStereo(u"SPARK");
        // LASER is refused along with SPARK, so it is the shared list that is full, not the
        // instance limit of one entry.
        g_SoundSystem.PlayStereo(u"LASER");
        EXPECT_EQ(plays, audio.CountCalls("PlaySample"));
        // The refused starts left no extra element behind, and all 64 sounds fit into the pool's
        // fixed places.
        EXPECT_EQ(SoundSystem::MAX_NUM_SOUNDS, ManagedSoundCount());
        EXPECT_EQ(0U, g_SoundSystem.GetSoundPool()->GetDynamicElementCount()) << "no heap fallback";
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, APausedGameRefusesEffectsAndDialogueOnly)
    {
        UpdateUntilAudible();
        g_SoundSystem.PlayStereo(u"LASER");
        // The channel number is kept because LastPlaying refers to another sound once more have
        // started.
        const int laserChannel = LastPlaying()->GetChannel();
        world.singlePlayerPauseCount = 1;
        g_SoundSystem.Update();
        EXPECT_TRUE(g_SoundSystem.IsGamePaused());
        EXPECT_TRUE(audio.FindChannel(laserChannel)->isPaused) << "playing effects pause with the game";

        g_SoundSystem.PlayStereo(u"SPARK");
        g_SoundSystem.PlayStereo(u"DIALOGUE_HELLO");
        // Still only LASER: the effect and the dialogue line were both turned down.
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());
        g_SoundSystem.PlayStereo(u"BUTTONPRESS");
        EXPECT_EQ(2, g_SoundSystem.GetPlayingCount()) << "interface sounds play";
        SoundMusic music;
        music.SetSoundData(&Data(u"MUSIC_CALM"));
        EXPECT_TRUE(g_SoundSystem.PlaySound(music)) << "music plays";

        // In a networked game the multiplayer flag decides, not the counter.
        world.isClientDisconnected = false;
        g_SoundSystem.Update();
        EXPECT_FALSE(g_SoundSystem.IsGamePaused());
        EXPECT_FALSE(audio.FindChannel(laserChannel)->isPaused);
        // Resuming brings the channel back at its full volume.
        EXPECT_EQ(255, audio.FindChannel(laserChannel)->volume);
        world.isMultiplayerPaused = true;
        g_SoundSystem.Update();
        EXPECT_TRUE(g_SoundSystem.IsGamePaused());
        // The playing list refers to this local object, so it must be stopped before it goes out
        // of scope.
        g_SoundSystem.StopSound(music);
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, ASecondDialogueLineWaitsUntilTheFirstIsSwept)
    {
        UpdateUntilAudible();
        g_SoundSystem.PlayStereo(u"DIALOGUE_HELLO");
        ASSERT_TRUE(g_SoundSystem.IsDialoguePlaying());
        const int hello = LastPlaying()->GetChannel();
        g_SoundSystem.PlayStereo(u"DIALOGUE_BYE");
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());

        // The device is done with the line, but the system notices only in its next Update. Until
        // then the line still counts as playing and blocks the next one.
        audio.EndChannel(hello);
        g_SoundSystem.PlayStereo(u"DIALOGUE_BYE");
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount()) << "ended but not swept yet";
        g_SoundSystem.Update();
        EXPECT_FALSE(g_SoundSystem.IsDialoguePlaying());
        // This also shows that the two refused attempts gave their sounds back to the pool.
        EXPECT_EQ(0, ManagedSoundCount());
        g_SoundSystem.PlayStereo(u"DIALOGUE_BYE");
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(&Data(u"DIALOGUE_BYE"), LastPlaying()->GetSoundData());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, APositionalSoundStartsUpToItsThreshold)
    {
        UpdateUntilAudible();
        // A distance of 100.5 is beyond the threshold of 100 and is refused. The next call, at
        // exactly 100, starts, so the limit itself is included.
        g_SoundSystem.Play3D(u"BLAST", Vector3(100.5f, 0.0f, 0.0f));
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        g_SoundSystem.Play3D(u"BLAST", Vector3(0.0f, 0.0f, 100.0f));
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        // The playing sound must be a Sound3D, not just a Sound, for its position to be kept with
        // it.
        const Sound3D* blast = dynamic_cast<const Sound3D*>(LastPlaying());
        ASSERT_NE(nullptr, blast);
        EXPECT_FLOAT_EQ(100.0f, blast->m_Position.z);
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, FadesUnderATenthApplyAtOnceAndOthersAreStepped)
    {
        UpdateUntilAudible();
        SoundStereo sound;
        sound.SetSoundData(&Data(u"SPARK"));
        // A change this small is set directly and leaves no rate for later updates to work off.
        sound.FadeTo(127.55f, 2.0f);
        EXPECT_FLOAT_EQ(0.0f, sound.GetFadeRate());
        EXPECT_FLOAT_EQ(127.55f, sound.GetVolume());

        ASSERT_TRUE(g_SoundSystem.PlaySoundWithFade(sound, 2.0f, 255.0f, -1.0f));
        EXPECT_FLOAT_EQ(1.0f, sound.GetVolume()) << "a start begins at volume 1";
        // The rate is the distance to the target over the time: (255 - 1) / 2 s = 127 per second.
        // One second on, the volume is 1 + 127 = 128.
        EXPECT_FLOAT_EQ(127.0f, sound.GetFadeRate());
        clock.SetRealTime(START_TIME_MS + 1000);
        g_SoundSystem.Update();
        EXPECT_FLOAT_EQ(128.0f, sound.GetVolume());
        EXPECT_EQ(128, audio.FindChannel(sound.GetChannel())->volume);
        // Four more seconds at that rate would give 128 + 508 = 636, so the step has to be cut at
        // 255, which also ends the fade.
        clock.SetRealTime(START_TIME_MS + 5000);
        g_SoundSystem.Update();
        EXPECT_FLOAT_EQ(255.0f, sound.GetVolume()) << "a fade stops at its target";
        EXPECT_FLOAT_EQ(0.0f, sound.GetFadeRate());
        g_SoundSystem.StopSound(sound);
        EXPECT_FALSE(sound.HasChannel());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, AHandedOverSoundFadesOutUnderTheSystem)
    {
        UpdateUntilAudible();
        Sound3D engine;
        engine.SetSoundData(&Data(u"ENGINE"));
        ASSERT_TRUE(g_SoundSystem.PlaySound(engine));
        const int channel = engine.GetChannel();
        EXPECT_EQ(1, audio.GetLoadedSampleCount());

        // The system takes over the running channel with a sound of its own and fades it out, so
        // the caller's object can be destroyed without cutting the sound off.
        g_SoundSystem.CreateManagedSound(engine);
        EXPECT_FALSE(engine.HasChannel()) << "the owner may go";
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount()) << "the copy takes the owner's place";
        const Sound* managed = LastPlaying();
        EXPECT_NE(static_cast<const Sound*>(&engine), managed);
        EXPECT_TRUE(managed->IsManagedBySoundSystem());
        // The same channel goes on, which means that nothing was restarted.
        EXPECT_EQ(channel, managed->GetChannel());
        EXPECT_FLOAT_EQ(-127.5f, managed->GetFadeRate()) << "255 to 0 over the data's 2 s";

        clock.SetRealTime(START_TIME_MS + 1000);
        g_SoundSystem.Update();
        // Half the fade leaves 255 - 127.5 = 127.5, which is rounded up for the channel.
        EXPECT_EQ(128, audio.FindChannel(channel)->volume);
        clock.SetRealTime(START_TIME_MS + 2000);
        g_SoundSystem.Update();
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount()) << "silent: stopped and freed";
        EXPECT_FALSE(audio.FindChannel(channel)->isPlaying);
        EXPECT_EQ(0, ManagedSoundCount());
        EXPECT_EQ(0, audio.GetLoadedSampleCount()) << "the last instance releases a sample that is not resident";
        EXPECT_EQ(0, Data(u"ENGINE").GetPlayingCount());

        // The first hand-over already took the channel away, so a repeated call must not create a
        // second managed sound.
        g_SoundSystem.CreateManagedSound(engine);
        EXPECT_EQ(0, ManagedSoundCount()) << "a sound without a channel hands nothing over";
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, TheSweepFreesAHandedOverSoundWhoseChannelEnded)
    {
        UpdateUntilAudible();
        Sound3D engine;
        engine.SetSoundData(&Data(u"ENGINE"));
        ASSERT_TRUE(g_SoundSystem.PlaySound(engine));
        g_SoundSystem.CreateManagedSound(engine);
        // The channel ends during the fade-out, so this time the sweep has to free the sound, not
        // the fade reaching zero.
        audio.EndChannel(LastPlaying()->GetChannel());
        g_SoundSystem.Update();
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(0, ManagedSoundCount());
        // Exactly one release: the hand-over neither lost the sample's use nor counted it twice.
        EXPECT_EQ(1, audio.CountCalls("ReleaseSample"));
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, AStreamingTakeOverKeepsEveryCountAtZeroOrAbove)
    {
        UpdateUntilAudible();
        SoundData& calm = Data(u"MUSIC_CALM");
        SoundMusic first;
        SoundMusic second;
        first.SetSoundData(&calm);
        second.SetSoundData(&calm);
        ASSERT_TRUE(g_SoundSystem.PlaySound(first));
        // An entry has one stream, so starting it again moves the stream to the new sound. The
        // first sound loses its channel but stays in the playing list until the next update, hence
        // one instance but two list elements.
        ASSERT_TRUE(g_SoundSystem.PlaySound(second));
        EXPECT_FALSE(first.HasChannel()) << "the stream moved to the second sound";
        EXPECT_EQ(1, calm.GetPlayingCount());
        EXPECT_EQ(2, g_SoundSystem.GetPlayingCount());

        g_SoundSystem.Update();
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount()) << "the sound without a channel leaves the list";
        // Sweeping out the first sound must not lower the count again, as the take-over has
        // already done so. Otherwise it would be 0 here and -1 once the second sound ends.
        EXPECT_EQ(1, calm.GetPlayingCount());
        EXPECT_EQ(1, audio.GetOpenStreamCount());

        audio.EndChannel(second.GetChannel());
        g_SoundSystem.Update();
        EXPECT_EQ(0, calm.GetPlayingCount());
        EXPECT_EQ(0, audio.GetOpenStreamCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, AStartPositionIsCheckedAgainstTheStreamLength)
    {
        UpdateUntilAudible();
        audio.SetStreamLength(u"Calm.ogg", 60000);
        SoundMusic music;
        music.SetSoundData(&Data(u"MUSIC_CALM"));
        // The arguments after the sound are the fade time in seconds, the target volume and the
        // start position in seconds. The position reaches the stream in milliseconds, so 30
        // becomes 30000.
        ASSERT_TRUE(g_SoundSystem.PlaySoundWithFade(music, 0.0f, 200.0f, 30.0f));
        EXPECT_EQ(30000, audio.FindChannel(music.GetChannel())->streamPosition);
        EXPECT_EQ(60000, Data(u"MUSIC_CALM").totalTimeMs);
        // 61000 ms lies beyond the length of 60000. That is reported, but the music still starts.
        ASSERT_TRUE(g_SoundSystem.PlaySoundWithFade(music, 0.0f, 200.0f, 61.0f));
        capture.Expect({u"ms < totalTime"});

        // A length the device cannot tell accepts any position.
        SoundMusic theme;
        theme.SetSoundData(&Data(u"MUSIC_THEME_1"));
        ASSERT_TRUE(g_SoundSystem.PlaySoundWithFade(theme, 0.0f, 200.0f, 500.0f));
        EXPECT_EQ(-1, Data(u"MUSIC_THEME_1").totalTimeMs);
        // Both music objects are local, so they have to leave the playing list before the test
        // ends.
        g_SoundSystem.StopAll();
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, AFailedLoadIsReportedAndLeavesNothingCounted)
    {
        UpdateUntilAudible();
        audio.FailLoadsOf(u"Laser.wav");
        g_SoundSystem.PlayStereo(u"LASER");
        const std::u16string path = data.Folder().Path("Sound/Laser.wav");
        // Two reports come from one failure: the device layer names the full path, then the
        // entry's own check finds no sample although the device is started.
        capture.Expect({u"AudioSystem: LoadSample Failure: File not found : " + path + u"\n",
                        u"m_pSample != NULL || !g_AudioSystem.IsStarted()"});
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(0, Data(u"LASER").GetPlayingCount());
        EXPECT_EQ(0, ManagedSoundCount());

        // Music is streamed, so this failure goes through OpenStream and the check of the stream
        // pointer instead of the sample.
        audio.FailLoadsOf(u"Theme1");
        SoundMusic music;
        music.SetSoundData(&Data(u"MUSIC_THEME_1"));
        EXPECT_FALSE(g_SoundSystem.PlaySound(music));
        capture.Expect({u"AudioSystem: OpenStream Failure: Unknown error : " + data.Folder().Path("Sound/Theme1.ogg") +
                            u"\n",
                        u"m_pStream != NULL || !g_AudioSystem.IsStarted()"});

        audio.FailLoadsOf(u"");
        // Now the load succeeds and the device turns down the play itself. No report is made, but
        // the sample just loaded has to be released and the instance count put back.
        audio.RefusePlays(true);
        g_SoundSystem.PlayStereo(u"SPARK");
        EXPECT_EQ(0, Data(u"SPARK").GetPlayingCount());
        EXPECT_EQ(0, audio.GetLoadedSampleCount()) << "a refused play releases what it loaded";
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, ASoundOfNoKnownTypeIsSilent)
    {
        UpdateUntilAudible();
        // This is a reference to the entry in the pool, so the changed type also applies to the
        // later PlayStereo, which looks LASER up by name.
        SoundData& laser = Data(u"LASER");
        laser.type = SoundType::Invalid;
        SoundStereo sound;
        sound.SetSoundData(&laser);
        // Without a known type there is no group volume to scale by, so the result is 0 and the
        // start is refused like any silent one.
        EXPECT_FLOAT_EQ(0.0f, sound.CalculateActualVolume(255.0f));
        EXPECT_FALSE(g_SoundSystem.PlaySound(sound));
        g_SoundSystem.PlayStereo(u"LASER");
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, StopAllExceptMusicKeepsTheMusic)
    {
        UpdateUntilAudible();
        SoundMusic music;
        music.SetSoundData(&Data(u"MUSIC_CALM"));
        ASSERT_TRUE(g_SoundSystem.PlaySound(music));
        g_SoundSystem.PlayStereo(u"LASER");
        g_SoundSystem.PlayStereo(u"BUTTONPRESS");
        g_SoundSystem.StopAllExceptMusic();
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        // The music left in the list is the test's own object, so the pool is empty while one
        // sound still plays.
        EXPECT_EQ(&music, LastPlaying());
        EXPECT_EQ(0, ManagedSoundCount());
        // One stop each for LASER and BUTTONPRESS, and none for the music.
        EXPECT_EQ(2, audio.CountCalls("StopChannel"));
        g_SoundSystem.StopAll();
        EXPECT_FALSE(music.HasChannel());
        EXPECT_EQ(0, audio.GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, NothingStartsInAHiddenOrUnfocusedWindowUnlessForced)
    {
        UpdateUntilAudible();
        g_SoundSystem.SetWindowFocused(false);
        EXPECT_FALSE(g_SoundSystem.IsAudible());
        g_SoundSystem.PlayStereo(u"SPARK");
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        // Losing the focus silences the sound only while this setting is on. A hidden window
        // silences it either way, as the next lines show.
        g_Settings.SetBool(Settings::Index::SoundStopWhenWindowLosesFocus, false);
        EXPECT_TRUE(g_SoundSystem.IsAudible());
        g_SoundSystem.SetWindowHidden(true);
        EXPECT_FALSE(g_SoundSystem.IsAudible());
        // Forced play overrides the window state, here with the window hidden and out of focus.
        g_SoundSystem.SetForcePlay(true);
        g_SoundSystem.PlayStereo(u"SPARK");
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, InterfaceAndHoverSounds)
    {
        UpdateUntilAudible();
        g_SoundSystem.PlayInterfaceSound(SoundSystem::InterfaceSound::ButtonPress);
        ASSERT_EQ(1, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(&Data(u"BUTTONPRESS"), LastPlaying()->GetSoundData());
        // The switch turns off PlayInterfaceSound; the press that started before goes on playing.
        g_SoundSystem.SetPlayInterfaceSounds(false);
        g_SoundSystem.PlayInterfaceSound(SoundSystem::InterfaceSound::ButtonPress);
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());
        g_SoundSystem.SetPlayInterfaceSounds(true);
        g_SoundSystem.PlayInterfaceSound(7);
        capture.Expect({u"kind >= 0 && kind < InterfaceSound::Count"});

        // The hover logic needs only two different window pointers to compare, so the addresses of
        // two fixture objects stand in for windows.
        const Window* first = reinterpret_cast<const Window*>(&audio);
        const Window* second = reinterpret_cast<const Window*>(&world);
        const int hoverBefore = Data(u"BUTTONHOVER").GetPlayingCount();
        // SetHoverWindow names the window under the cursor for the coming UpdateHoverSound. A
        // sound starts when that window differs from the one of the update before.
        g_SoundSystem.SetHoverWindow(first);
        g_SoundSystem.UpdateHoverSound();
        EXPECT_EQ(hoverBefore + 1, Data(u"BUTTONHOVER").GetPlayingCount());
        g_SoundSystem.SetHoverWindow(first);
        g_SoundSystem.UpdateHoverSound();
        EXPECT_EQ(hoverBefore + 1, Data(u"BUTTONHOVER").GetPlayingCount()) << "the same window again";
        g_SoundSystem.UpdateHoverSound(); // the cursor left every window
        g_SoundSystem.SetHoverWindow(first);
        g_SoundSystem.UpdateHoverSound();
        g_SoundSystem.SetHoverWindow(second);
        g_SoundSystem.UpdateHoverSound();
        // The three sounds are first, first again after the cursor had left, and second. No Update
        // ran in between, so none was swept out and the count only grew.
        EXPECT_EQ(hoverBefore + 3, Data(u"BUTTONHOVER").GetPlayingCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, TheUpdateServesTheGalaxyAndTheDebugTools)
    {
        // The tick has to be set up before the update, which looks at the current tick to decide
        // whether the moving sounds are due.
        AdvanceTickToMultipleOf(50);
        g_SoundSystem.Update();
        EXPECT_EQ(1, world.movingSoundUpdates);
        g_TimeSystem.AdvanceFrameTick();
        g_SoundSystem.Update();
        EXPECT_EQ(1, world.movingSoundUpdates) << "only every 50th frame tick";

        UpdateUntilAudible();
        g_SoundSystem.PlayStereo(u"SPARK");
        g_SoundSystem.PlayStereo(u"LASER");
        g_SoundSystem.Update();
        EXPECT_EQ(2, g_AudioSystem.GetPlayingChannelCount());
        world.stopAllSoundsRequested = true;
        g_SoundSystem.Update();
        // Update clears the request itself; left standing, it would stop the sounds again on each
        // later update.
        EXPECT_FALSE(world.stopAllSoundsRequested) << "the request is carried out once";
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(0, ManagedSoundCount());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, ChangingTheHardwareSettingRestartsTheDeviceWithTheDataReloaded)
    {
        UpdateUntilAudible();
        g_Settings.AddCallback(&g_SoundSystem);
        EXPECT_TRUE(audio.Calls().empty()) << "registering tells every setting once, which changes nothing";
        g_SoundSystem.PlayStereo(u"LASER");
        const int entries = g_SoundSystem.GetSoundDataPool().Size();
        // The play above also called the device, so the record is emptied to hold only what the
        // setting changes cause.
        audio.ClearCalls();

        g_Settings.SetFloat(Settings::Index::SoundUIVolume, 0.5f);
        g_Settings.SetBool(Settings::Index::SoundStopWhenWindowLosesFocus, false);
        EXPECT_TRUE(audio.Calls().empty()) << "other settings do nothing";

        g_Settings.SetBool(Settings::Index::SoundUseHardware, true);
        // The order matters: channels are stopped and samples released while the device still
        // runs, and only then is it shut down and started again in the new mode.
        EXPECT_EQ((std::vector<std::string>{"StopChannel", "ReleaseSample", "ShutDown", "StartUp hardware"}),
                  audio.Calls());
        EXPECT_TRUE(g_AudioSystem.IsStarted());
        EXPECT_TRUE(g_AudioSystem.UsesHardware());
        EXPECT_EQ(2000, audio.GetStreamBufferSize());
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        // The old entries must go before the files are read again, or the table would hold each of
        // them twice.
        EXPECT_EQ(entries, g_SoundSystem.GetSoundDataPool().Size()) << "loaded again, once";
        EXPECT_EQ(3, Data(u"ALARM_A").alternates.Size()) << "and linked again";

        audio.ClearCalls();
        // Setting the value it already has must not restart the device.
        g_Settings.SetBool(Settings::Index::SoundUseHardware, true);
        EXPECT_TRUE(audio.Calls().empty());
        // Both objects are global, so a callback left in place would carry over into other tests.
        g_Settings.RemoveCallback(&g_SoundSystem);
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, ReloadStopsEverythingAndReadsTheFilesAgain)
    {
        UpdateUntilAudible();
        // CHIME is resident, so its sample would outlast the end of playing. Only dropping the
        // data releases it.
        g_SoundSystem.PlayStereo(u"CHIME");
        EXPECT_EQ(1, audio.GetLoadedSampleCount());
        // The new dialogue file holds no records, so the reload should end with exactly the three
        // dialogue entries fewer.
        data.AddGameInfo("SoundDialogue.sounddata", Kvar::Test::TEXT_FILE_HEADER + "numEffects 0\r\n");
        const int entries = g_SoundSystem.GetSoundDataPool().Size();
        g_SoundSystem.Reload();
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        EXPECT_EQ(0, audio.GetLoadedSampleCount()) << "resident samples go with the data";
        EXPECT_EQ(entries - 3, g_SoundSystem.GetSoundDataPool().Size());
        EXPECT_EQ(nullptr, g_SoundSystem.GetSoundDataPool().Find(u"DIALOGUE_HELLO", false));
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, AResidentSampleStaysLoadedBetweenPlays)
    {
        UpdateUntilAudible();
        g_SoundSystem.PlayStereo(u"CHIME");
        // Ending the channel and sweeping brings the instance count to 0, the point at which a
        // sample that is not resident would be released.
        audio.EndChannel(LastPlaying()->GetChannel());
        g_SoundSystem.Update();
        EXPECT_EQ(0, Data(u"CHIME").GetPlayingCount());
        EXPECT_TRUE(Data(u"CHIME").IsLoaded());
        g_SoundSystem.PlayStereo(u"CHIME");
        // The count covers both plays, so the second one reused the sample.
        EXPECT_EQ(1, audio.CountCalls("LoadSample"));
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, TheStressTestPlaysPositionalSoundsFromTheFreeStream)
    {
        UpdateUntilAudible();
        g_SoundSystem.SetWindowFocused(false); // forced play ignores the window
        // These are copies taken before the call. They keep the starting state, so the global
        // streams can be compared with them afterwards.
        RandomStream deterministic = g_Core.GetDeterministicRandomStream();
        RandomStream expected = g_Core.GetRandomStream();
        AdvanceTickToMultipleOf(30);
        g_SoundSystem.DebugPlayRandomSounds();
        EXPECT_GT(g_SoundSystem.GetPlayingCount(), 0);
        for (int i = 0; i < g_SoundSystem.GetPlayingCount(); ++i)
        {
            EXPECT_TRUE(g_SoundSystem.GetPlayingSound(i)->GetSoundData()->Is3D());
        }
        // The copy is moved on by the same 40 draws. If the call drew more or fewer, the next
        // numbers of the two streams would differ.
        for (int i = 0; i < 40; ++i)
        {
            expected.RandomIndex(g_SoundSystem.GetSoundDataPool().Size());
        }
        RandomStream free = g_Core.GetRandomStream();
        EXPECT_EQ(expected.NextUnit(), free.NextUnit()) << "40 draws from the free stream";
        RandomStream simulation = g_Core.GetDeterministicRandomStream();
        EXPECT_EQ(deterministic.NextUnit(), simulation.NextUnit()) << "the simulation's stream is untouched";
        // The window is still out of focus, so being audible here would mean that the forcing was
        // left switched on.
        EXPECT_FALSE(g_SoundSystem.IsAudible()) << "forced play ends with the call";

        const int playing = g_SoundSystem.GetPlayingCount();
        g_TimeSystem.AdvanceFrameTick();
        g_SoundSystem.DebugPlayRandomSounds();
        EXPECT_EQ(playing, g_SoundSystem.GetPlayingCount()) << "only every 30th frame tick";
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, TheStressTestSwitchRunsItFromEachUpdateUntilTheShutDown)
    {
        UpdateUntilAudible();
        // The tick is set after UpdateUntilAudible, so the following Update falls exactly on a
        // multiple of 30 and shows that the switch, not the tick, holds the sounds back.
        AdvanceTickToMultipleOf(30);
        g_SoundSystem.Update();
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount()) << "off: the update plays nothing";

        g_SoundSystem.SetStressTestOn(true);
        AdvanceTickToMultipleOf(30);
        g_SoundSystem.Update();
        EXPECT_GT(g_SoundSystem.GetPlayingCount(), 0);

        g_SoundSystem.ShutDown();
        // Shutting down resets the switch, so the stress test does not resume by itself when the
        // system is started again.
        EXPECT_FALSE(g_SoundSystem.IsStressTestOn());
        capture.ExpectNone();
    }

    TEST_F(SoundSystemTest, ListenerRelativeVectorsTurnIntoTheCameraFrame)
    {
        // A camera turned a quarter about y: its rows are right, up, forward.
        world.orientation = Matrix33(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        // The parts of the vector weigh the rows: 1 x (0, 0, -1) + 2 x (0, 1, 0) + 3 x (1, 0, 0) =
        // (3, 2, -1). Multiplying the other way round, each row with the vector, would give (-3,
        // 2, 1).
        const Vector3 relative = g_SoundSystem.GetListenerRelativeVector(Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_FLOAT_EQ(3.0f, relative.x);
        EXPECT_FLOAT_EQ(2.0f, relative.y);
        EXPECT_FLOAT_EQ(-1.0f, relative.z);
        capture.ExpectNone();
    }

    TEST(SoundSystemWithoutDevice, KeepsItsDataButPlaysNothing)
    {
        Kvar::Test::ReportCapture capture;
        // The folder is declared before the variable that names it, so the variable goes first at
        // the end of the test.
        Kvar::Test::TempFolder userFolder;
        Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
        g_Settings.SetUp();
        // Whatever setting up the settings reported is dropped here, so the final check concerns
        // the sound code alone.
        capture.TakeAll();
        Kvar::Test::SoundDataFolder data;
        data.AddFixtures();
        EXPECT_FALSE(g_AudioSystem.StartUp(false)) << "the program's backend never starts";
        g_SoundSystem.LoadSoundData();
        EXPECT_GT(g_SoundSystem.GetSoundDataPool().Size(), 0);
        g_SoundSystem.Update();
        // The volume did not take even its first step of 1/150, unlike with a running device.
        EXPECT_FLOAT_EQ(0.0f, g_SoundSystem.GetGroupVolume(SoundType::Effect)) << "the update returns at once";
        // Forced play rules out the window state as the reason for the refusals below, which
        // leaves the missing device.
        g_SoundSystem.SetForcePlay(true);
        SoundStereo sound;
        sound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(u"LASER", false));
        EXPECT_FALSE(g_SoundSystem.PlaySound(sound));
        g_SoundSystem.PlayStereo(u"SPARK");
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        // The sound system goes first, while the audio system and the settings it uses are still
        // there.
        g_SoundSystem.ShutDown();
        g_AudioSystem.ShutDown();
        g_Settings.ShutDown();
        capture.ExpectNone();
    }
}
