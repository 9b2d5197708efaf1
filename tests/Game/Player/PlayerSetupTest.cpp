/*
 * Builds PlayerSetup objects and checks how their ten slots are filled, exchanged, opened for
 * others, judged ready and saved; a last test reads the table of AI difficulty values. The setup
 * tests share a fixture that seeds the common random stream, captures reports and supplies a race
 * catalog. They write slot fields directly and then ask the setup for its decision. Where a
 * network host is needed, the setup comes from a loopback network instead. Reports provoked on
 * purpose have to be taken from the capture before a later check that there are none.
 */
#include "Game/Player/PlayerSetup.h"

#include "Engine/Core/Core.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/PlayerAIDifficultyValues.h"
#include "Game/Player/PlayerSetupScenario.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/ReportCapture.h"
#include "Support/TestRaceCatalog.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::PlayerSetupTests
{
    namespace
    {
        // The reports other than the debug line every machine writes for each slot it is sent.
        std::vector<std::u16string> OtherReports(Kvar::Test::ReportCapture& capture)
        {
            std::vector<std::u16string> others;
            for (const std::u16string& text : capture.TakeTexts())
            {
                // With start position 0, rfind can match only at the very beginning, so this is a
                // test for a prefix. A report that has the same words further in is kept.
                if (text.rfind(u"OnChangePlayerSetupSlotCommand: ", 0) != 0)
                {
                    others.push_back(text);
                }
            }
            return others;
        }
        using Status = PlayerSetupSlotStatus;
        using Type = PlayerSetupType;

        class PlayerSetupTest : public ::testing::Test
        {
        protected:
            // The members are built before this body runs, so whatever they draw from the shared
            // stream comes before the seed. The test framework makes a new fixture for each test,
            // so the draws do not depend on which tests ran before.
            PlayerSetupTest() { g_Core.GetDeterministicRandomStream().Seed(7); }

            // Declared before the catalog, so it is built first and destroyed last, and it is
            // listening for the whole life of the catalog.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestRaceCatalog races;
        };

        // Gathers the statuses in slot order, so one comparison covers the whole setup and a
        // failure prints all the values side by side. The field is turned back into the enum to
        // match lists written with its names.
        std::vector<Status::Enum> Statuses(const PlayerSetup& setup)
        {
            std::vector<Status::Enum> statuses;
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                statuses.push_back(Status::Enum(setup.GetSlot(i).status));
            }
            return statuses;
        }
    }

    TEST_F(PlayerSetupTest, ResetGivesEverySlotItsTeamAndAColourOfAPermutation)
    {
        PlayerSetup setup;
        // A type is set first so that the check for -1 further down shows Reset clearing it, not
        // just a value the new object started with.
        setup.SetType(Type::SinglePlayerSkirmish);
        // A computer of the setup before keeps nothing of its settings.
        setup.GetSlot(3).aiDifficulty = PlayerAIDifficulty::Nightmare;
        setup.GetSlot(3).aiStyle = PlayerAIStyle::Economic;
        setup.Reset(Status::AvailableForFriend);
        // Which slot gets which colour is random, so the colours are collected, sorted and
        // compared with 0 to 9. A repeated colour would leave another one out and fail the
        // comparison.
        std::vector<int> colors;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.GetSlot(i);
            colors.push_back(slot.colorIndex);
            EXPECT_EQ(i, slot.teamIndex);
            // The status passed to Reset is only remembered as the default for opening a slot
            // later. The slots themselves start as plain Available, even when the default is
            // AvailableForFriend.
            EXPECT_EQ(Status::Available, slot.status);
            EXPECT_EQ(Status::AvailableForFriend, slot.defaultAvailableStatus);
            EXPECT_TRUE(slot.isRaceRandom);
            EXPECT_EQ(std::u16string(u"RaceA"), slot.raceIfNotRandom.GetText());
            // The race used while the choice is random is drawn from the catalog, so either race
            // is right here, while the fixed choice kept beside it is RaceA.
            EXPECT_TRUE(slot.actualRace.GetText() == std::u16string(u"RaceA") ||
                        slot.actualRace.GetText() == std::u16string(u"RaceB"));
            EXPECT_GE(slot.themeIndex, 0);
            EXPECT_LE(slot.themeIndex, 99);
            EXPECT_EQ(setup.GetDefaultAIDifficulty(), slot.aiDifficulty);
            EXPECT_EQ(setup.GetDefaultAIStyle(), slot.aiStyle);
        }
        std::sort(colors.begin(), colors.end());
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), colors);
        EXPECT_EQ(-1, setup.GetType());

        // Human is not a status a slot can be opened with, so this call is reported. The expected
        // text is the condition that did not hold.
        setup.Reset(Status::Human);
        capture.Expect({u"PlayerSetupSlotStatus::IsAvailable(defaultAvailableSlotStatus)"});
    }

    TEST_F(PlayerSetupTest, AColourIsTakenFromAComputerButNeverFromAHuman)
    {
        PlayerSetup setup;
        setup.Reset(Status::Available);
        setup.GetSlot(1).status = Status::Human;
        setup.GetSlot(2).status = Status::AI;
        // The colours are handed out at random by Reset and are changed by the calls below, so the
        // starting values are noted first.
        const int humanColor = setup.GetSlot(1).colorIndex;
        const int aiColor = setup.GetSlot(2).colorIndex;
        const int ownColor = setup.GetSlot(0).colorIndex;

        // The wanted colour belongs to a human, so the request has no effect: both slots keep what
        // they had, and nothing is reported.
        setup.AssignColor(0, humanColor);
        EXPECT_EQ(ownColor, setup.GetSlot(0).colorIndex);
        EXPECT_EQ(humanColor, setup.GetSlot(1).colorIndex);

        // A computer gives way by exchange. Slot 0 gets the computer's colour and slot 2 gets slot
        // 0's old one, so no colour is held twice and none is lost.
        setup.AssignColor(0, aiColor);
        EXPECT_EQ(aiColor, setup.GetSlot(0).colorIndex);
        EXPECT_EQ(ownColor, setup.GetSlot(2).colorIndex);
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, AJoiningNameTakenByAHumanGetsACounterWithinTwentyCharacters)
    {
        Kvar::Test::LoopbackSetupNetwork network(0);
        PlayerSetup& host = network.Host();
        host.Reset(Status::Available);
        host.SetType(Type::MultiPlayerLANHostSkirmish);
        // Each row gives the name asked for three times and what the second and third player end
        // up with. A 19 character name has just enough room for the digit. The 22 character name
        // is cut to its first 19 characters before the digit is added, which makes 20.
        const struct
        {
            const char16_t* name;
            const char16_t* second;
            const char16_t* third;
        } cases[] = {
            {u"X", u"X0", u"X1"},
            {u"Twentycharactername", u"Twentycharactername0", u"Twentycharactername1"},
            {u"ALongNameOfTwentyTwo__", u"ALongNameOfTwentyTw0", u"ALongNameOfTwentyTw1"},
        };
        for (const auto& c : cases)
        {
            // The players of the row before are cleared out, so they use up neither slots nor
            // names. The type has to be set after Reset, because Reset clears it.
            host.Reset(Status::Available);
            host.SetType(Type::MultiPlayerLANHostSkirmish);
            // The number after the name is the network player ID, by which the slot is found again
            // below. Where the player lands is left to the setup.
            host.PlaceJoiningPlayer(c.name, 1, false, 0, 0, 0);
            host.PlaceJoiningPlayer(c.name, 2, false, 0, 0, 0);
            host.PlaceJoiningPlayer(c.name, 3, false, 0, 0, 0);
            // The first player keeps the name as given, even the one of 22 characters: the cut is
            // made only when a counter has to be added.
            EXPECT_EQ(std::u16string(c.name), host.GetSlotOfNetworkPlayer(1)->name.Get());
            EXPECT_EQ(std::u16string(c.second), host.GetSlotOfNetworkPlayer(2)->name.Get());
            // For the third player the name with 0 is already taken too, so the counter moves on
            // to 1.
            EXPECT_EQ(std::u16string(c.third), host.GetSlotOfNetworkPlayer(3)->name.Get());
        }
        host.Reset(Status::Available);
        host.SetType(Type::MultiPlayerLANHostSkirmish);
        // Names are compared without regard to case, so ANN clashes with Ann. The newcomer keeps
        // the spelling typed in and gets the counter after it.
        host.PlaceJoiningPlayer(u"Ann", 1, false, 0, 0, 0);
        host.PlaceJoiningPlayer(u"ANN", 2, false, 0, 0, 0);
        EXPECT_EQ(std::u16string(u"ANN0"), host.GetSlotOfNetworkPlayer(2)->name.Get());
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    TEST_F(PlayerSetupTest, AJoiningPlayerTakesTheTeamWithMostOpenSlots)
    {
        PlayerSetup setup;
        setup.Reset(Status::Available);
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            // Slots 0 to 3 form team 1 and slots 4 to 9 team 2. Slots 0 to 4 are closed, so only
            // team 2 has room, and its first open slot is 5.
            setup.GetSlot(i).teamIndex = i < 4 ? 1 : 2;
            setup.GetSlot(i).status = i < 5 ? Status::Closed : Status::Available;
        }
        EXPECT_EQ(5, setup.FindSlotForJoiningPlayer(false));
        setup.GetSlot(7).status = Status::AvailableForFriend;
        setup.GetSlot(7).teamIndex = 3;
        setup.GetSlot(8).status = Status::AvailableForFriend;
        setup.GetSlot(8).teamIndex = 3;
        setup.GetSlot(9).teamIndex = 3;
        // Asked with true, the slots kept for friends count as open. Team 3 then has three (7, 8
        // and 9) against two in team 2 (5 and 6), so its first open slot, 7, is chosen.
        EXPECT_EQ(7, setup.FindSlotForJoiningPlayer(true));
        // Asked with false, slots 7 and 8 do not count. Team 3 is left with slot 9 alone, team 2
        // still has two, and the answer goes back to 5.
        EXPECT_EQ(5, setup.FindSlotForJoiningPlayer(false));
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            setup.GetSlot(i).status = Status::Closed;
        }
        // A full setup is an ordinary answer of -1 and not a reported error, so callers have to
        // test for it before using the result as an index.
        EXPECT_EQ(-1, setup.FindSlotForJoiningPlayer(true));
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, WhenAGameCanStartDependsOnTheType)
    {
        // The listed statuses fill the slots from 0 on, and the remaining slots stay Available.
        // The ready flag is given to each listed slot, computers included.
        struct Case
        {
            Type::Enum type;
            std::vector<Status::Enum> statuses;
            bool isHumanReady;
            bool canStart;
        };
        const std::vector<Status::Enum> alone = {Status::Human};
        const std::vector<Status::Enum> withAI = {Status::Human, Status::AI};
        const std::vector<Status::Enum> nobody = {};
        // Rows that differ in one value show what decides. A single player skirmish needs a human
        // but no ready flag. A LAN host needs the human to be ready and a second player, which may
        // be a computer. The client rows refuse with the same slots a host accepts.
        const Case cases[] = {
            {Type::SinglePlayerTutorial, nobody, false, true},
            {Type::GalaxyRandomizerPreview, nobody, false, true},
            {Type::SinglePlayerSkirmish, alone, false, true},
            {Type::SinglePlayerSkirmish, nobody, false, false},
            {Type::SinglePlayerLoadSavedGame, {Status::AI}, false, true},
            {Type::SinglePlayerPlayRecording, nobody, false, false},
            {Type::MultiPlayerLANHostSkirmish, withAI, false, false},
            {Type::MultiPlayerLANHostSkirmish, withAI, true, true},
            {Type::MultiPlayerLANHostSkirmish, alone, true, false},
            {Type::MultiPlayerOrvixHostLoadSavedGame, withAI, true, true},
            {Type::MultiPlayerLANClientSkirmish, withAI, true, false},
            {Type::MultiPlayerOrvixClientMatch, withAI, true, false},
        };
        for (const Case& c : cases)
        {
            PlayerSetup setup;
            // Reset comes before SetType because it clears the type; the other way round each row
            // would be judged without one.
            setup.Reset(Status::Available);
            setup.SetType(c.type);
            for (size_t i = 0; i < c.statuses.size(); ++i)
            {
                setup.GetSlot(int(i)).status = c.statuses[i];
                setup.GetSlot(int(i)).isReadyToStart = c.isHumanReady;
            }
            EXPECT_EQ(c.canStart, setup.CanStartGame()) << "type " << c.type << ", " << c.statuses.size() << " slots";
        }

        // A matched game needs as many humans as its game type's teams hold (4 for type 1 here).
        Kvar::Test::LoopbackSetupNetwork network(0);
        PlayerSetup& match = network.Host();
        match.Reset(Status::Available);
        match.SetType(Type::MultiPlayerOrvixHostMatch);
        match.SetGameType(1);
        // The ready flags are left as Reset gave them. With three humans the match has to wait,
        // and the fourth one alone turns the answer to true.
        for (int i = 0; i < 3; ++i)
        {
            match.GetSlot(i).status = Status::Human;
        }
        EXPECT_FALSE(match.CanStartGame());
        match.GetSlot(3).status = Status::Human;
        EXPECT_TRUE(match.CanStartGame());
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, AScenarioOpensItsPlayersSlotsAndAtLeastOne)
    {
        // Team 5 is within the range and is taken over. Team 11 is out of range, so it is reported
        // and slot 2 keeps team 2, the one that matches its own index. Slots 1 and 3 name no team.
        PlayerSetupScenario four;
        four.value = 1234;
        four.playerCount = 4;
        four.isScenarioFile = true;
        four.teamIndexes[0] = 5;
        four.teamIndexes[2] = 11;
        PlayerSetup setup;
        // The numbers after the name are the human's own choices: 3 arrives as the theme and 6 as
        // the colour of the slot the human is given.
        setup.SetUpSinglePlayerSkirmish(four, u"Pilot", 3, 4, 6);
        capture.Expect({u"Scenario teamIndex is out of range. Must be between -1 and 9.\n"});
        EXPECT_EQ(Type::SinglePlayerSkirmish, setup.GetType());
        EXPECT_EQ(1234, setup.GetScenarioValue());
        // Four players open slots 0 to 3. The human takes one of them, computers fill the other
        // three, and the slots beyond the player count are closed and cannot be opened again.
        EXPECT_EQ((std::vector<Status::Enum>{Status::AI, Status::Human, Status::AI, Status::AI, Status::Closed,
                                             Status::Closed, Status::Closed, Status::Closed, Status::Closed,
                                             Status::Closed}),
                  Statuses(setup));
        EXPECT_EQ(5, setup.GetSlot(0).teamIndex);
        EXPECT_EQ(1, setup.GetSlot(1).teamIndex);
        EXPECT_EQ(2, setup.GetSlot(2).teamIndex);
        EXPECT_FALSE(setup.GetSlot(4).canBeAvailable);
        // Every team has one open slot: the human takes the lowest team's, slot 1.
        EXPECT_EQ(std::u16string(u"Pilot"), setup.GetSlot(1).name.Get());
        EXPECT_EQ(6, setup.GetSlot(1).colorIndex);
        EXPECT_EQ(3, setup.GetSlot(1).themeIndex);

        // A scenario left at its defaults still opens slot 0, so the human has a place, while slot
        // 2 stays shut.
        PlayerSetupScenario none;
        PlayerSetup empty;
        empty.SetUpTutorial(none, u"Pupil");
        EXPECT_EQ(Type::SinglePlayerTutorial, empty.GetType());
        EXPECT_EQ(Status::Human, empty.GetSlot(0).status);
        EXPECT_TRUE(empty.GetSlot(0).canBeAvailable);
        // The tutorial fixes the race, colour and theme of its human itself, so the random race
        // that Reset switches on is switched off again.
        EXPECT_EQ(std::u16string(u"PlayerTech"), empty.GetSlot(0).actualRace.GetText());
        EXPECT_FALSE(empty.GetSlot(0).isRaceRandom);
        EXPECT_EQ(0, empty.GetSlot(0).colorIndex);
        EXPECT_EQ(1, empty.GetSlot(0).themeIndex);
        // Slot 1 is closed by the scenario, and the tutorial makes it a computer all the same.
        EXPECT_EQ(Status::AI, empty.GetSlot(1).status);
        EXPECT_FALSE(empty.GetSlot(2).canBeAvailable);
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, ARandomThemeAvoidsTheOthersAndFallsBackWhenAllAreTaken)
    {
        // RaceA gets three themes, with indexes 0 to 2. A stored theme may be larger and is taken
        // modulo 3 when the slots are compared.
        races.groupCounts[u"RaceAThemes"] = 3;
        PlayerSetup setup;
        setup.Reset(Status::Available);
        for (int i = 0; i < 4; ++i)
        {
            setup.GetSlot(i).status = Status::AI;
            setup.SetSlotRace(setup.GetSlot(i), EntityDefName(u"RaceA"), false);
        }
        setup.GetSlot(1).themeIndex = 0;
        setup.GetSlot(2).themeIndex = 4; // 4 modulo 3 uses index 1
        // Here 9 modulo 3 is 0, the same theme as in slot 1. Themes 0 and 1 are therefore in use
        // and only 2 is free.
        setup.GetSlot(3).themeIndex = 9;
        // One draw could give 2 by chance. Twenty in a row show that the themes in use are really
        // left out.
        for (int draw = 0; draw < 20; ++draw)
        {
            EXPECT_EQ(2, setup.ChooseRandomTheme(0));
        }
        // With 2 taken as well, no theme of the group is free. The choice then falls back to a
        // plain number from 0 to 100, which may repeat a theme in use.
        setup.GetSlot(3).themeIndex = 2;
        bool isAboveGroup = false;
        // Seeing a value of 3 or more among the fifty draws shows that the fallback uses the wide
        // range and not just the group.
        for (int draw = 0; draw < 50; ++draw)
        {
            const int theme = setup.ChooseRandomTheme(0);
            EXPECT_GE(theme, 0);
            EXPECT_LE(theme, 100);
            isAboveGroup = isAboveGroup || theme >= 3;
        }
        EXPECT_TRUE(isAboveGroup);

        // Two separate ways for a picture to be missing: first the race itself is unknown, then
        // the race is known but has no picture group. Both are reported and the call returns, and
        // the reports are checked together, in that order.
        setup.SetSlotRace(setup.GetSlot(0), EntityDefName(u"NoSuchRace"), false);
        setup.ChooseRandomPicture(0);
        races.groupCounts.erase(u"RaceAPictures");
        setup.SetSlotRace(setup.GetSlot(0), EntityDefName(u"RaceA"), false);
        setup.ChooseRandomPicture(0);
        capture.Expect({u"raceRef != 0", u"pictureGroupIndex != -1"});
    }

    TEST_F(PlayerSetupTest, EditRulesFollowTheSetupType)
    {
        // Seen by a single machine that is no network client: its local slots are the Human ones.
        PlayerSetup setup;
        setup.Reset(Status::Available);
        setup.GetSlot(0).status = Status::Human;
        setup.GetSlot(1).status = Status::AI;
        setup.GetSlot(2).canBeAvailable = false;

        setup.SetType(Type::SinglePlayerSkirmish);
        // The rules are returned as a copy that shows the setup at the time of the call, so they
        // are fetched again after each change of type or slot.
        PlayerSlotEditRules local = setup.GetSlotEditRules(0);
        PlayerSlotEditRules ai = setup.GetSlotEditRules(1);
        EXPECT_TRUE(local.showsPlayer && local.mayChangeRace && local.mayChangeTeam && local.mayChangeColorAndTheme);
        EXPECT_FALSE(local.mayChangeStatus);
        // Slot 0 is the only Human, so the colours of the nine other slots can be had in exchange.
        EXPECT_EQ(9, local.colors.Size());
        EXPECT_TRUE(ai.mayChangeStatus && ai.showsDifficulty && ai.mayChangeDifficulty && ai.mayChangeStyle);
        // With one machine there is nobody to keep a slot open for, so a computer's slot offers
        // only Closed and AI.
        EXPECT_EQ(2, ai.statuses.Size());
        EXPECT_EQ(Status::Closed, ai.statuses[0]);
        EXPECT_EQ(Status::AI, ai.statuses[1]);
        const PlayerSlotEditRules closed = setup.GetSlotEditRules(2);
        EXPECT_FALSE(closed.usable || closed.showsPlayer || closed.mayChangeRace || closed.mayChangeStatus);

        setup.SetType(Type::MultiPlayerLANHostSkirmish);
        local = setup.GetSlotEditRules(0);
        ai = setup.GetSlotEditRules(1);
        // An open slot holds nobody, so there is no player to show and no race to choose, but the
        // host may still change its status.
        const PlayerSlotEditRules open = setup.GetSlotEditRules(3);
        EXPECT_TRUE(local.isHuman && local.mayToggleReady && local.mayChangeRace);
        EXPECT_FALSE(local.mayChangeStatus);
        EXPECT_TRUE(ai.mayChangeRace && ai.mayChangeStatus && ai.mayChangeDifficulty);
        EXPECT_EQ(3, ai.statuses.Size());
        EXPECT_FALSE(open.mayChangeRace || open.showsPlayer);
        EXPECT_TRUE(open.mayChangeStatus);
        // Being ready locks the player's own choices. Only the ready switch stays usable, as the
        // way to get back to them.
        setup.GetSlot(0).isReadyToStart = true;
        local = setup.GetSlotEditRules(0);
        EXPECT_TRUE(local.mayToggleReady);
        EXPECT_FALSE(local.mayChangeRace || local.mayChangeTeam || local.mayChangeColorAndTheme);

        setup.SetType(Type::MultiPlayerOrvixHostSkirmish);
        ai = setup.GetSlotEditRules(1);
        // This kind of host is offered one choice more than the LAN host's three, with the slots
        // kept for friends at the end of the list.
        EXPECT_EQ(4, ai.statuses.Size());
        EXPECT_EQ(Status::AvailableForFriend, ai.statuses[3]);

        // A client joining a saved game sees the slots but cannot alter them: the computer's
        // difficulty is shown without being changeable, and the human may only say when ready.
        setup.SetType(Type::MultiPlayerLANClientLoadSavedGame);
        local = setup.GetSlotEditRules(0);
        ai = setup.GetSlotEditRules(1);
        EXPECT_TRUE(local.showsPlayer && local.isHuman && local.mayToggleReady);
        EXPECT_FALSE(local.mayChangeRace || local.mayChangeStatus || local.mayChangeColorAndTheme);
        EXPECT_TRUE(ai.showsDifficulty);
        EXPECT_FALSE(ai.mayChangeDifficulty);
        // The open slot counts as showing a player here, unlike the open slot of the LAN host
        // skirmish above.
        EXPECT_TRUE(setup.GetSlotEditRules(3).showsPlayer);

        // Every colour held by a Human: nothing to exchange, so no colour control.
        setup.SetType(Type::SinglePlayerSkirmish);
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            setup.GetSlot(i).status = Status::Human;
        }
        EXPECT_FALSE(setup.GetSlotEditRules(0).mayChangeColorAndTheme);
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, SavedGameSetupsKeepTheLocalHumanAndOpenTheOthersForAHost)
    {
        PlayerSetup header;
        header.Reset(Status::Available);
        header.SetType(Type::MultiPlayerLANHostSkirmish);
        // The saved setup has three humans and seven closed slots. The network IDs and ready flags
        // belong to the old session and are filled in to show that a host does not take them over.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            header.GetSlot(i).status = i < 3 ? Status::Human : Status::Closed;
            header.GetSlot(i).networkPlayerID = 100 + i;
            header.GetSlot(i).isReadyToStart = true;
        }
        header.GetSlot(0).name = u"Ann";
        header.GetSlot(1).name = u"Bob";

        PlayerSetup single;
        // The name finds its slot: Bob was in slot 1 and plays there again, while the other humans
        // of the saved game become computers. Closed slots can no longer be opened.
        single.SetUpSinglePlayerSavedGame(header, u"Bob");
        EXPECT_EQ(Type::SinglePlayerLoadSavedGame, single.GetType());
        EXPECT_EQ(Status::AI, single.GetSlot(0).status);
        EXPECT_EQ(Status::Human, single.GetSlot(1).status);
        EXPECT_EQ(Status::AI, single.GetSlot(2).status);
        EXPECT_FALSE(single.GetSlot(5).canBeAvailable);

        PlayerSetup stranger;
        // The match is exact, so bob is not Bob and counts as a stranger. The human is then put in
        // slot 2, the last of the three that had been human, and the closed slots may still be
        // opened.
        stranger.SetUpSinglePlayerSavedGame(header, u"bob");
        EXPECT_EQ(Status::Human, stranger.GetSlot(2).status);
        EXPECT_TRUE(stranger.GetSlot(5).canBeAvailable);

        PlayerSetup host;
        host.SetUpHostSavedGame(Type::MultiPlayerOrvixHostLoadSavedGame, header, u"Campaign", Status::AvailableForFriend);
        EXPECT_EQ(Type::MultiPlayerOrvixHostLoadSavedGame, host.GetType());
        // The human slots are opened again with the status handed in, and the closed ones stay
        // closed. Network ID and ready flag are cleared in all ten, because the people have to
        // join and get ready anew.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            EXPECT_EQ(i < 3 ? Status::AvailableForFriend : Status::Closed, host.GetSlot(i).status);
            EXPECT_EQ(PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID, host.GetSlot(i).networkPlayerID);
            EXPECT_FALSE(host.GetSlot(i).isReadyToStart);
        }
        capture.ExpectNone();
    }

    TEST_F(PlayerSetupTest, SavedWithNumbersAndRoundTrips)
    {
        PlayerSetup setup;
        setup.SetUpSinglePlayerSkirmish(PlayerSetupScenario{}, u"Pilot", 1, 2, 3);
        setup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Nightmare;
        setup.SetGameType(3);
        // Type, status and difficulty are saved as plain numbers, so renumbering these enums would
        // change the meaning of existing files.
        const std::string text = Kvar::Test::WriteArchiveFile(setup, u"playerSetup", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, text.find("\ttype 1\r\n\tslotCount 10\r\n\tslot\r\n"));
        EXPECT_NE(std::string::npos, text.find("\t\tstatus 2\r\n"));
        EXPECT_NE(std::string::npos, text.find("\t\taiDifficulty 4\r\n"));
        EXPECT_NE(std::string::npos, text.find("\tgameType 3\r\n"));
        Kvar::Test::ExpectArchiveRoundTrip(setup, u"playerSetup");
        capture.ExpectNone();

        // A short slot list fails and leaves the slots it does not reach as they were.
        std::string shortList = text;
        // The 12 replaced characters are the whole text "slotCount 10". The last slot block is
        // then cut out up to gameType, so the count agrees with the slots that follow and only the
        // length of the list is wrong.
        shortList.replace(shortList.find("slotCount 10"), 12, "slotCount 9");
        const size_t lastSlot = shortList.rfind("\tslot\r\n");
        shortList.erase(lastSlot, shortList.find("\tgameType") - lastSlot);
        PlayerSetup loaded;
        // Slot 9 is the one the shortened text does not reach. The name put there beforehand shows
        // that loading leaves it alone.
        loaded.GetSlot(9).name = u"Kept";
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(shortList, loaded, u"playerSetup"));
        capture.ExpectWhat({u"slotCount: the list always holds 10 items, not 9.\n"});
        EXPECT_EQ(std::u16string(u"Kept"), loaded.GetSlot(9).name.Get());
        // Slot 8 is the last one in the text and is still read, and so is the game type after the
        // list: a wrong length fails the load but does not stop it.
        EXPECT_EQ(setup.GetSlot(8).colorIndex, loaded.GetSlot(8).colorIndex);
        EXPECT_EQ(3, loaded.GetGameType());
    }

    TEST(PlayerAIDifficultyValues, RowsByDifficultyAndNeutralOutsideTheTable)
    {
        Kvar::Test::ReportCapture capture;
        // The values come straight from a table and are compared with the same literals, so exact
        // equality of floats is right here.
        const PlayerAIDifficultyValues& nightmare = PlayerAIDifficultyValues::Get(PlayerAIDifficulty::Nightmare);
        EXPECT_EQ(4.0f, nightmare.planetIncomeMultiplier);
        EXPECT_EQ(2.0f, nightmare.attackCountFactor);
        EXPECT_EQ(2, nightmare.capitalShipLevelBonus);
        EXPECT_EQ(3, nightmare.starBaseUpgradePointBonus);
        EXPECT_TRUE(nightmare.isExtendedAI);
        EXPECT_EQ(0.0f, nightmare.buildThreshold);
        EXPECT_EQ(1.15f, PlayerAIDifficultyValues::Get(PlayerAIDifficulty::Unfair).diplomacyThresholdFactor);
        EXPECT_EQ(0.3f, PlayerAIDifficultyValues::Get(PlayerAIDifficulty::Medium).secondRelationshipFactor);
        // The numbers lie on either side of the table. Each lookup is reported once, with the bare
        // text "false", and returns a row whose factors of 1 and bonuses of 0 change nothing.
        for (int outside : {-1, 6})
        {
            const PlayerAIDifficultyValues& neutral = PlayerAIDifficultyValues::Get(outside);
            EXPECT_EQ(1.0f, neutral.planetIncomeMultiplier);
            EXPECT_EQ(0.0f, neutral.questFactor);
            EXPECT_EQ(0, neutral.starBaseUpgradePointBonus);
            EXPECT_FALSE(neutral.isExtendedAI);
            EXPECT_EQ(40.0f, neutral.buildThreshold);
            EXPECT_EQ(1.0f, neutral.relationshipFactor);
        }
        capture.Expect({u"false", u"false"});
    }
}
