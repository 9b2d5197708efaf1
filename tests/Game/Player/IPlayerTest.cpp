/*
 * Checks how a player saves and loads itself, sums its state into a checksum, takes its index and
 * identity, decides whether it takes part, handles a loss, finds race relations and formats its
 * label. Players are built over one of two shared definition records, one with a race's data and
 * one left at its defaults. Tests that depend on setup slots, the local player or lookup by index
 * also create a test world. Each test starts a report capture before it builds a player and ends
 * by expecting no report beyond those it has already named.
 */
#include "Game/Player/IPlayer.h"

#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/PlayerSetup.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        PlayerDef& Race()
        {
            // Static, so the returned reference outlives the call and all players built from it
            // share one record. The fields are filled again on every call, but with the same
            // values, so later calls change nothing for players that already exist.
            static PlayerDef record;
            IPlayerDef& race = record.playerDef;
            race.playerThemeGroupName = u"RaceThemes";
            race.playerPictureGroupName = u"RacePictures";
            // Sized before the loop because the entries are then written by index. The third entry
            // repeats IDS_RACE_B with 7 to 8, so a lookup that kept the last match instead of the
            // first would be noticed.
            race.raceRelationsModifiers.SetSize(3);
            const struct
            {
                const char16_t* race;
                float min;
                float max;
            } modifiers[] = {{u"IDS_RACE_B", -2.0f, 3.0f}, {u"IDS_RACE_C", 1.0f, 1.5f}, {u"IDS_RACE_B", 7.0f, 8.0f}};
            for (int i = 0; i < 3; ++i)
            {
                race.raceRelationsModifiers[i].raceRelationsModRace = modifiers[i].race;
                race.raceRelationsModifiers[i].raceRelationsModMin = modifiers[i].min;
                race.raceRelationsModifiers[i].raceRelationsModMax = modifiers[i].max;
            }
            return record;
        }

        // A player entity of no race.
        PlayerDef& NoRace()
        {
            // A separate record from the one in Race(), never filled in here, so its group names
            // and race relations stay as the constructor leaves them.
            static PlayerDef record;
            return record;
        }
    }

    namespace
    {
        // A player as one record: its parts are Archivables of their own.
        struct SavedPlayer : Archivable
        {
            // The saved entity pointers (all NULL here) resolve within the read.
            void Read(Archive& archive) override
            {
                // The map must exist before the player is read and be destroyed only after the
                // fixups are resolved, since resolving needs the entities registered in it.
                g_EntityArchive.CreateUIDMap();
                // A missing entity is saved as -1, as in "homePlanet -1", so that id has to be
                // registered as NULL for such pointers to resolve.
                g_EntityArchive.RegisterEntity(nullptr, -1);
                player.IPlayer::Read(archive);
                g_EntityArchive.ResolveFixups();
                g_EntityArchive.DestroyUIDMap();
            }
            // The qualified call runs IPlayer's own version without virtual dispatch, as in Read,
            // so both directions cover the same keys. Writing needs no UID map.
            void Write(Archive& archive) override { player.IPlayer::Write(archive); }
            Player player{Race()};
        };
    }

    TEST(IPlayer, SavesTheWholePlayerAndReadsItBack)
    {
        Kvar::Test::ReportCapture capture;
        Player player(Race());
        player.SetIndex(3);
        player.SetIdentity(u"Ann", u"Scenario Ann", 4, 5);
        player.SetNextFleetIconIndex(6);
        player.SetHasBeenVictimOfEnvoyEspionage(true);
        // The argument is the kind of loss, kept apart from the status: the status becomes
        // VICTORY_LOST, and the kind reads back as 1.
        player.SetLost(1);
        EXPECT_EQ(IPlayer::VICTORY_LOST, player.GetVictoryStatus());
        EXPECT_EQ(1, player.GetVictoryKind());
        EXPECT_EQ(std::u16string(u"RaceThemes"), player.GetThemeRef().groupName.Get());
        EXPECT_EQ(5, player.GetPictureRef().pictureIndex);

        // The cast picks which base the player is passed as, but the searches below expect the
        // whole player's keys in the text, not just the ship resurrection's.
        const std::string text =
            Kvar::Test::WriteArchiveFile(static_cast<PlayerShipResurrection&>(player), u"player", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("\tindex 3\r\n\tname \"Ann\"\r\n\tscenarioName \"Scenario Ann\"\r\n"
                                               "\tvictoryStatus 2\r\n\tplayerCount 0\r\n\ttradePartnerPlayers 0\r\n"))
            << text;
        // The computer player (its flags, speed, missions, sensor summary,
        // diplomacy with the quest manager's keys and the ally request's mission, style offset and quest
        // answers), then the statistics between the ship resurrection and the
        // owned entities; the trade route and the rankings after them.
        EXPECT_NE(std::string::npos, text.find("\ttimeOfNextRebellion 0.000000\r\n\tisPlayerAIControlActive FALSE\r\n"
                                               "\tisUnitAIControlActive FALSE\r\n\tisPirateRaider FALSE\r\n"
                                               "\tisRebel FALSE\r\n\taverageShipSpeed 0.000000\r\n"
                                               "\tmissionManagement\r\n\t\tMissions\r\n\t\t\tnumEntities 0\r\n"
                                               "\tallPlayerSensorInfo\r\n"
                                               "\t\tplayerCount 0\r\n\t\tstarWithMostShips -1\r\n"
                                               "\tspending 10\r\n\tiType 0.000000\r\n"))
            << text;
        // The build AI's keys, last its update time and its current updater
        // (none yet), then the diplomacy's.
        EXPECT_NE(std::string::npos, text.find("\tbuildShipsAI\r\n\t\tstateSkipped FALSE\r\n"
                                               "\t\tpriorityBuildList 0\r\n\t\textraBuildList 0\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\tlastTimeUpdated 0.000000\r\n\tcurrentState -1\r\n"
                                               "\tplayerInfoCount 0\r\n\ttauntTimeCount 67\r\n"))
            << text;
        // The quest manager's keys (no quest sent, no time yet) come before the ally request's mission.
        std::string questKeys = "\tfosterTargetIndex -1\r\n\tsentQuests 0\r\n\tsentQuestTimes\r\n\t\tquestPlayerCount 11\r\n";
        // Adds the eleven entries announced by questPlayerCount 11, so a single search proves that
        // they are all present, all -1 and directly followed by the mission key.
        for (int i = 0; i < 11; ++i)
        {
            questKeys += "\t\tvalue -1.000000\r\n";
        }
        questKeys += "\tmission -1\r\n\talliancesCounts 23\r\n";
        EXPECT_NE(std::string::npos, text.find(questKeys)) << text;
        // The diplomacy's step times (built at game time 0) close its keys.
        EXPECT_NE(std::string::npos, text.find("\tdiplomaticPoints 0.000000\r\n\tdiplomaticRate 0.000000\r\n"
                                               "\tlastUpdateTime 0.000000\r\n"
                                               "\tnextTimeToUpdateMilitaryPresence 300.000000\r\n"
                                               "\tnextTimeToOfferPirateQuest 0.000000\r\n"
                                               "\taiStyleRandomOffset 0\r\n\tplayerQuestAI\r\n"
                                               "\t\tdoingAttackMission FALSE\r\n\t\tattackMissionSenderIndex -1\r\n"
                                               "\tdeadShipLevelInfoCount 0\r\n"
                                               "\tresourceChangeTotals\r\n\t\tresourceChangeContextCount 31\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\t\tmiscStat 0.000000\r\n\thomePlanet -1\r\n")) << text;
        EXPECT_NE(std::string::npos, text.find("\thasTravelledStarLane FALSE\r\n\tlongestPath 0\r\n\trankingInfo\r\n"
                                               "\t\tvalue 0.000000\r\n\t\tnumber 0\r\n\t\tlowestNumber 0\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\t\tlowestNumber 0\r\n\tisThemeSelfColored FALSE\r\n")) << text;
        // This player has flags and a style offset that differ from the FALSE and 0 in the text
        // above. A field left at its default would look the same whether or not the read restored
        // it.
        SavedPlayer saved;
        saved.player.SetIndex(3);
        saved.player.SetIdentity(u"Ann", u"Scenario Ann", 4, 5);
        saved.player.SetLost(1);
        saved.player.SetPlayerAIControlActive(true);
        saved.player.SetRebel(true);
        saved.player.SetStyleRandomOffset(4);
        Kvar::Test::ExpectArchiveRoundTrip(saved, u"player");

        // Starts without an index or identity, so whatever it holds afterwards came from the text.
        // That text was written through the cast above and is read through IPlayer::Read, which
        // ties both paths to one key order.
        SavedPlayer reloaded;
        Kvar::Test::ReadArchiveFile(text, reloaded, u"player", false);
        const Player& loaded = reloaded.player;
        EXPECT_EQ(IPlayer::VICTORY_LOST, loaded.GetVictoryStatus());
        // The first player had kind 1, but the kind has no key next to victoryStatus in the text,
        // so a loaded player is lost with kind 0.
        EXPECT_EQ(0, loaded.GetVictoryKind());
        EXPECT_EQ(player.GetCheckSum(), loaded.GetCheckSum());
        capture.ExpectNone();
    }

    // Both players get the same index, name, theme group, theme index 1 and picture index 2. The
    // theme choice flag is all that differs, and it must add exactly 1 to the sum.
    TEST(IPlayer, TheChecksumCountsTheThemeChoiceOnce)
    {
        Kvar::Test::ReportCapture capture;
        Player raceColored(Race());
        Player selfColored(Race());
        raceColored.SetIndex(2);
        selfColored.SetIndex(2);
        raceColored.SetIdentity(u"Bo", u"", 1, 2);
        selfColored.SetIdentityWithTheme(u"Bo", u"", u"RaceThemes", 1, u"RacePictures", 2);
        EXPECT_EQ(raceColored.GetCheckSum() + 1, selfColored.GetCheckSum());
        // The client state is not part of it.
        selfColored.SetLastKnownTick(10, 0.5f, 20);
        EXPECT_EQ(raceColored.GetCheckSum() + 1, selfColored.GetCheckSum());
        capture.ExpectNone();
    }

    TEST(IPlayer, IndexAndIdentityAreSetInTheirOrder)
    {
        Kvar::Test::ReportCapture capture;
        Player player(Race());
        // An identity given before the index is reported but still stored: the name "Early" is
        // read back further down.
        player.SetIdentity(u"Early", u"", 0, 0);
        capture.Expect({u"index != -1"});
        player.SetIndex(1);
        // A second index is reported too, yet it replaces the first, so the player ends with 4 and
        // not 1.
        player.SetIndex(4);
        capture.Expect({u"index == -1"});
        EXPECT_EQ(4, player.GetPlayerIndex());
        // The player's own name and scenario name are passed back in, so the setter must keep them
        // intact when source and target are the same. With the index now set, nothing is reported.
        player.SetIdentityWithTheme(player.GetName().Get(), player.GetScenarioName().Get(), u"Own", 3, u"Pics", 1);
        EXPECT_EQ(std::u16string(u"Early"), player.GetName().Get());
        EXPECT_TRUE(player.IsThemeSelfColored());
        capture.ExpectNone();
    }

    TEST(IPlayer, TakesPartByItsSetupSlotWhenNormal)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Player player(NoRace());
        player.SetGalaxy(&world);
        // Without an index there is no slot to ask, and the player counts as in the game.
        EXPECT_TRUE(player.IsInGame());
        player.SetIndex(2);
        const struct
        {
            PlayerSetupSlotStatus::Enum status;
            bool isInGame;
        } cases[] = {
            {PlayerSetupSlotStatus::Available, false}, {PlayerSetupSlotStatus::AvailableForFriend, false},
            {PlayerSetupSlotStatus::Closed, false},    {PlayerSetupSlotStatus::Human, true},
            {PlayerSetupSlotStatus::AI, true},
        };
        for (const auto& c : cases)
        {
            // The status changes in the world's setup and the player is not told, so IsInGame has
            // to read the slot on each call rather than remember an earlier answer.
            world.playerSetup.GetSlot(2).status = c.status;
            EXPECT_EQ(c.isInGame, player.IsInGame()) << c.status;
            EXPECT_EQ(&world.playerSetup.GetSlot(2), player.GetPlayerSetupSlot());
        }
        Player pirate(NoRace());
        pirate.SetGalaxy(&world);
        // Index 12 has no setup slot. The pirate is in the game all the same, and callers of
        // GetPlayerSetupSlot must be ready for a null result.
        pirate.SetIndex(12);
        EXPECT_TRUE(pirate.IsInGame());
        EXPECT_EQ(nullptr, pirate.GetPlayerSetupSlot());
        capture.ExpectNone();
    }

    TEST(IPlayer, LosingAsTheLocalPlayerRefreshesTheActionGrid)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Player local(NoRace());
        Player other(NoRace());
        local.SetGalaxy(&world);
        other.SetGalaxy(&world);
        local.SetIndex(0);
        other.SetIndex(1);
        // The local player is recognised by index, so both indices and the galaxy are set before
        // any loss. Player 1 losing leaves the count at 0; player 0 losing raises it to 1.
        world.localPlayerIndex = 0;
        other.SetLost(2);
        EXPECT_EQ(0, world.actionGridRefreshes);
        local.SetLost(1);
        EXPECT_EQ(1, world.actionGridRefreshes);
        capture.ExpectNone();
    }

    // The race name is compared with case, so "ids_race_c" matches nothing. Without a match, or
    // without any modifiers, both limits become 0.
    TEST(IPlayer, RaceRelationsAreTheFirstModifierForTheRace)
    {
        Kvar::Test::ReportCapture capture;
        Player player(Race());
        Player raceless(NoRace());
        const struct
        {
            const IPlayer* player;
            const char16_t* race;
            float min;
            float max;
        } cases[] = {
            {&player, u"IDS_RACE_B", -2.0f, 3.0f},
            {&player, u"IDS_RACE_C", 1.0f, 1.5f},
            {&player, u"ids_race_c", 0.0f, 0.0f},
            {&raceless, u"IDS_RACE_B", 0.0f, 0.0f},
        };
        for (const auto& c : cases)
        {
            // Starting from 9, a value in none of the rows, shows that both outputs are written
            // even when no modifier matches.
            float min = 9.0f;
            float max = 9.0f;
            c.player->GetRaceRelationsModifier(c.race, min, max);
            EXPECT_EQ(c.min, min);
            EXPECT_EQ(c.max, max);
        }
        capture.ExpectNone();
    }

    TEST(IPlayer, LabelsShowTheIndexAndTheNameInTwentyColumns)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(4);
        // GetPlayerLabel receives only an index, so the player must be reachable through the test
        // world and have its index and name set before the call.
        world.Player(3).SetIndex(3);
        world.Player(3).SetIdentity(u"Ann", u"", 0, 0);
        FixedString<64> label;
        IPlayer::GetPlayerLabel(3, label);
        // The twenty columns cover the name alone: "Ann" takes 3 and 17 spaces follow. The "3-"
        // comes on top, making 22 characters.
        EXPECT_EQ(std::u16string(u"3-Ann") + std::u16string(17, u' '), label.Get());
        IPlayer::GetPlayerLabel(-1, label);
        EXPECT_EQ(std::u16string(u"-1-???") + std::u16string(17, u' '), label.Get());
        capture.ExpectNone();
    }
}
