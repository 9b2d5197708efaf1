/*
 * Checks how achievements are earned, announced and saved, by playing small events into a
 * four-player test world. The fixture links one Achievements object to that world and to an event
 * system, and gives it a user folder of its own. A test changes the world, the local player's
 * statistics or the clock, then calls Update, OnPlayerWon or CompleteAchievement. Results are read
 * in three places: the completion flags, the events in the default category and the bytes of the
 * user's file. Reports raised on the way go to a shared capture, which tests empty with TakeAll or
 * compare with Expect.
 */
#include "Game/Core/Achievements.h"

#include "Engine/Core/Core.h"
#include "Engine/File/Directories.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Research/ResearchField.h"

#include "Support/GameEventDataFixture.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"
#include "Support/UserFolderFile.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        using Achievement = AchievementType;

        // Four real players of the race "RaceA" (the fixture's tech race),
        // player 0 the local one, each on a team of its own; the
        // definitions of the fixture file; a user folder of its own.
        class AchievementsGame : public ::testing::Test
        {
        protected:
            // Builds the world first and links the achievements to it last. The definitions, the
            // galaxy and the event system must all be in place before a test calls Update or
            // OnPlayerWon. Reports made during this set-up are thrown away, so a later Expect sees
            // only what its own test caused.
            AchievementsGame()
            {
                game.AddSubject(u"Armor", ResearchField::Combat, 1);
                game.AddSubject(u"Walls", ResearchField::Defense, 1);
                game.Start(4);
                for (int i = 0; i < 4; ++i)
                {
                    // Separate teams are a precondition of most tests here: with all players on
                    // one team CanEarnAchievements returns false.
                    World().playerSetup.GetSlot(i).teamIndex = i;
                }
                World().localPlayerIndex = 0;
                // The fixture file begins with the text file header, which is cut off because
                // ReadTextBody is given the body alone.
                Kvar::Test::ReadTextBody(achievements.GetDef(),
                                   Kvar::Test::ReadGameCoreFixture("AchievementsDef.AchievementsDef").substr(Kvar::Test::TEXT_FILE_HEADER.size()));
                events.SetGalaxy(&World());
                Kvar::Test::ReadGameEventDataFixture(events);
                achievements.SetGalaxy(&World());
                achievements.SetGameEvents(&events);
                capture.TakeAll();
                // Tick 0 is itself a multiple of 500, so a test that leaves the clock alone gets
                // its checks run on the first Update.
                Kvar::Test::SetGameTimeQuietly(0, 0.0);
            }

            Kvar::Test::TestWorld& World() { return game.World(); }
            IPlayer& Local() { return game.Player(0); }
            // The local player's unit counts, raised here as the units'
            // creation, loss and kills raise them.
            PlayerEntityCounts& Counts()
            {
                // The accessor hands out a const reference. The cast lets a test raise the very
                // counters the achievements read, rather than a copy.
                return const_cast<PlayerEntityCounts&>(Local().GetPlayerEntityCounts());
            }
            // Tests compare this count before and after an action, or with a fixed number, to
            // prove that a completion was announced exactly once.
            int Announced() const { return events.GetCategory(GameEventCategory::Default).gameEvents.events.Size(); }
            // The user's file, in the "Setting" folder below the user data root.
            std::string UserFileRelative() const
            {
                return Kvar::Test::UserFolderFileRelative(folder, Directories::Index::Setting, "achievements.achievements");
            }
            std::string UserFile() const { return folder.ReadBytes(UserFileRelative()); }
            std::u16string UserFilePath() const { return folder.Path(UserFileRelative()); }

            // The order of these members matters, since they are built from top to bottom and
            // destroyed in reverse. The capture comes first and outlives the rest, the folder must
            // exist before the environment variable that takes its path, and the achievements go
            // before the world and the events they were given.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            Kvar::Test::TestStringTable strings{{{"IDS_GAMEMESSAGE_ACHIEVEMENTCOMPLETED", "Achievement: %s"},
                                           {"IDS_ACHIEVEMENT_HASUSEDCULTURE_DESC", "Hold %s of the galaxy"},
                                           {"IDS_ACHIEVEMENT_HASKILLEDFRIGATES_DESC", "Destroy %s frigates"},
                                           {"IDS_ACHIEVEMENT_HASINCREASEDBOUNTY_DESC", "Raise bounties by %s"},
                                           {"IDS_ACHIEVEMENT_HASWONASTECH_NAME", "Tech Victor"}}};
            Kvar::Test::TestPlayerGame game;
            LocalGameEventSystem events;
            Achievements achievements;
        };

        TEST_F(AchievementsGame, DescriptionsCarryTheirThreshold)
        {
            // The text's %s takes the whole threshold, percent sign included: the string table
            // holds "Hold %s of the galaxy", without a sign of its own.
            EXPECT_EQ(std::u16string(u"Hold 50% of the galaxy"), achievements.GetDescription(Achievement::HasUsedCulture));
            EXPECT_EQ(std::u16string(u"Destroy 100 frigates"), achievements.GetDescription(Achievement::HasKilledFrigates));
            // A float threshold is rounded.
            EXPECT_EQ(std::u16string(u"Raise bounties by 2500"), achievements.GetDescription(Achievement::HasIncreasedBounty));
        }

        TEST_F(AchievementsGame, NothingIsEarnedInTutorialsPreviewsOneTeamGamesOrBeforeTheStart)
        {
            // The fixture's plain game is the baseline. Each condition below is broken on its own
            // and restored before the next, so a false result has one cause.
            EXPECT_TRUE(achievements.CanEarnAchievements());
            World().isSimulationRunning = false;
            EXPECT_FALSE(achievements.CanEarnAchievements());
            World().isSimulationRunning = true;
            // Index 0 already counts as a tutorial; -1 is the value for none, restored below.
            World().GetGalaxySetup().tutorialType = 0;
            EXPECT_FALSE(achievements.CanEarnAchievements());
            World().GetGalaxySetup().tutorialType = -1;
            for (int i = 0; i < 4; ++i)
            {
                World().playerSetup.GetSlot(i).teamIndex = 1;
            }
            EXPECT_FALSE(achievements.CanEarnAchievements());
            // A slot out of the game does not make a second team.
            World().playerSetup.GetSlot(5).teamIndex = 2;
            EXPECT_FALSE(achievements.CanEarnAchievements());
            // Brings back a real second team, so that the refusal after the next line comes from
            // the preview flag alone.
            World().playerSetup.GetSlot(3).teamIndex = 2;
            World().GetGalaxySetup().isPreview = true;
            EXPECT_FALSE(achievements.CanEarnAchievements());
            // A preview still earns its own achievement, once.
            achievements.Update();
            achievements.Update();
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasPreviewedRandomGalaxy));
            EXPECT_EQ(1, Announced());
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, ChecksRunOnMultiplesOf500AndAnnounceOnce)
        {
            // Exactly 50 at tick 0: the checks do run on this tick, so the achievement stays open
            // because of the value and not because of the time.
            Local().GetPlayerMiscStats().Set(PlayerStats::MISC_PIRATES_KILLED, 50.0f);
            achievements.Update();
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasKilledPirates)) << "needs strictly more";
            Local().GetPlayerMiscStats().Set(PlayerStats::MISC_PIRATES_KILLED, 51.0f);
            // The value is now high enough, but 499 is no multiple of 500, so Update must pass
            // over the check. One tick later it completes.
            Kvar::Test::SetGameTimeQuietly(499, 4.99);
            achievements.Update();
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasKilledPirates));
            Kvar::Test::SetGameTimeQuietly(500, 5.0);
            achievements.Update();
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasKilledPirates));
            const int announced = Announced();
            // A paused step repeats the checks: nothing is announced again.
            achievements.Update();
            EXPECT_EQ(announced, Announced());
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, WholeCombatFieldCountsOnlyWithoutOtherFieldsResearched)
        {
            // Takes a subject through the same two steps, start and completion, for the local
            // player. The reports this raises are dropped by the callers.
            const auto complete = [this](const char16_t* subject) {
                game.Subject(0, subject).StartPaidUpgrade(true);
                game.Subject(0, subject).CompleteLevel();
            };
            complete(u"Armor");
            // Armor is the only combat subject, so that field is complete. Walls belongs to the
            // defense field, and this one extra subject is enough to deny the achievement.
            complete(u"Walls");
            capture.TakeAll();
            achievements.Update();
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasResearchedAllCombatTech));
            // No artifact subject at all: every artifact is found.
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasFoundEveryArtifact));
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, WholeCombatFieldCompletesTheRaceAchievement)
        {
            game.Subject(0, u"Armor").StartPaidUpgrade(true);
            game.Subject(0, u"Armor").CompleteLevel();
            capture.TakeAll();
            achievements.Update();
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasResearchedAllCombatTech));
            // The players' race is the tech one, so the same research must leave the other race's
            // achievement open.
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasResearchedAllCombatPsi));
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, KillThresholdIsReachedAtExactlyItsCount)
        {
            // Stops one short of the threshold of 100. Unlike the pirate count, which must exceed
            // its limit, this one completes on reaching it: 99 fails and 100 passes. The clock
            // stays at tick 0, so both Updates run the checks.
            for (int i = 0; i < 99; ++i)
            {
                Counts().CountKilled(EntityCountType::AllFrigates);
            }
            achievements.Update();
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasKilledFrigates));
            Counts().CountKilled(EntityCountType::AllFrigates);
            achievements.Update();
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasKilledFrigates));
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, WinAgainstHardAndUnfairComputersCompletesThreeWithoutFriends)
        {
            const int difficulties[] = {PlayerAIDifficulty::Hard, PlayerAIDifficulty::Unfair,
                                        PlayerAIDifficulty::Hard};
            // Slot 0 is the local winner, so the three difficulties go to slots 1 to 3, hence the
            // index i - 1.
            for (int i = 1; i <= 3; ++i)
            {
                World().playerSetup.GetSlot(i).aiDifficulty = difficulties[i - 1];
            }
            World().playerSetup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
            World().playerSetup.GetSlot(0).isRaceRandom = false;
            // A friend in the game: no win against computers counts.
            Local().GetAllianceStatus(1, AllianceType::PeaceTreaty).SetAllied(true, 0.0f);
            // The treaty is set from both sides, and is taken back from both sides below.
            game.Player(1).GetAllianceStatus(0, AllianceType::PeaceTreaty).SetAllied(true, 0.0f);
            achievements.OnPlayerWon(World().GetPlayer(0));
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasWonAgainst1AI));
            // The race achievement does not depend on friends, so this first win already completes
            // it.
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasWonAsTech));
            Local().GetAllianceStatus(1, AllianceType::PeaceTreaty).SetAllied(false, 0.0f);
            game.Player(1).GetAllianceStatus(0, AllianceType::PeaceTreaty).SetAllied(false, 0.0f);
            // The grace period after a broken alliance still counts as friendly.
            Kvar::Test::SetGameTimeQuietly(1000000, 10000.0);
            // Taken after the first win, whose achievements are complete and are not announced
            // again. The second win therefore adds exactly three events, for one, two and three
            // computers; a fourth opponent does not exist.
            const int before = Announced();
            achievements.OnPlayerWon(World().GetPlayer(0));
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasWonAgainst1AI));
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasWonAgainst2AI));
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasWonAgainst3AI));
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasWonAgainst4AI));
            EXPECT_EQ(before + 3, Announced());
            // A chosen race is no random win.
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasWonAsRandom));
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, SquadsCreatedAndLostStillPreventTheNoSquadsWin)
        {
            // One squad built and one lost leaves none alive. The win must still be refused, so
            // the check has to go by squads ever created, not by those left at the end.
            Counts().CountBuilt(EntityCountType::AllSquads);
            Counts().CountLost(EntityCountType::AllSquads);
            achievements.OnPlayerWon(World().GetPlayer(0));
            EXPECT_FALSE(achievements.IsCompleted(Achievement::HasWonWithNoSquads));
            // No frigate was counted at all, which shows that the win itself was accepted and only
            // the squads stood in the way.
            EXPECT_TRUE(achievements.IsCompleted(Achievement::HasWonWithNoFrigates));
            capture.TakeAll();
        }

        TEST_F(AchievementsGame, CompletionIsAnnouncedAndWrittenOnce)
        {
            achievements.CompleteAchievement(Achievement::HasWonAsTech);
            capture.TakeAll();
            const GameEvent& event = events.GetCategory(GameEventCategory::Default).gameEvents.events[0];
            EXPECT_EQ(GameEventType::AchievementCompleted, event.type);
            EXPECT_EQ(std::u16string(u"Achievement: Tech Victor"), event.contextString.Get());
            EXPECT_EQ(int(Achievement::HasWonAsTech), event.m_AchievementIndex);
            const std::string written = UserFile();
            EXPECT_NE(std::string::npos, written.find("HasWonAsTech TRUE"));
            // Overwrites the file with a marker. If the second completion wrote the file again the
            // marker would be gone, so its survival proves that nothing was written.
            folder.WriteBytes(UserFileRelative(), "changed");
            achievements.CompleteAchievement(Achievement::HasWonAsTech);
            EXPECT_EQ("changed", UserFile());
            EXPECT_EQ(1, Announced());
            // One flag out of 63 is set, a fraction of about 0.016. The divisor has to follow the
            // number of achievements.
            EXPECT_FLOAT_EQ(1.0f / 63.0f, achievements.GetCompletedFraction());
        }

        TEST_F(AchievementsGame, OldVersionFileComesBackAsVersion8WithAllFlagsFalse)
        {
            // The folder is made by hand because the old file must be there before Load runs. The
            // path is cut at its last slash to get the folder.
            folder.MakeFolder(UserFileRelative().substr(0, UserFileRelative().rfind('/')));
            // The old file holds a flag that is TRUE, so the test can tell a discarded file from
            // one whose flags were carried over.
            folder.WriteBytes(UserFileRelative(), Kvar::Test::TEXT_FILE_HEADER + "Version 7\r\nHasWonAsTech TRUE\r\n");
            // A separate object with neither galaxy nor events set: Load is called here without
            // them.
            Achievements fresh;
            fresh.Load();
            capture.Expect({u"Detected old version of " + Kvar::Test::ShownPath(UserFilePath()) + u"... New Version being created.\n"});
            EXPECT_FALSE(fresh.IsCompleted(Achievement::HasWonAsTech));
            const std::string file = UserFile();
            // A find result of 0 means the file begins with this text, so the new version line
            // must directly follow the header, and the first flag must follow that.
            EXPECT_EQ(0u, file.find(Kvar::Test::TEXT_FILE_HEADER + "Version 8\r\nHasWonAsTech FALSE\r\n"));
            EXPECT_NE(std::string::npos, file.find("HasPreviewedRandomGalaxy FALSE"));
            EXPECT_EQ(0.0f, fresh.GetCompletedFraction());
        }
    }
}
