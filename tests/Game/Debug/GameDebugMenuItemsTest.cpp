// The game debug menu's action entries, reached through the real menu's
// pages, acting on a small galaxy of real players: Host (Human, slot 0),
// Computer (AI, slot 1) and Third (AI, slot 2). The entries reach the galaxy
// through the game's answer, here the test world's.

#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameOptions.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/PlanetLayers.h"
#include "Support/FakeClock.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The game's answer over the test world; the steps it was asked for.
        struct WorldGame final : DebugMenuGame
        {
            // Null until the fixture points world at the started galaxy, so the menu's entries
            // depend on the fixture's constructor having run.
            Galaxy* GetRunningGalaxy() const override { return world; }
            bool IsNetworkGame() const override { return isNetworked; }
            void RequestSingleStep() override { ++singleSteps; }
            void ForceShowLoadScreenStep() override { ++loadScreenSteps; }
            void RefreshInterfaceForNewRace() override { ++interfaceRefreshes; }

            Galaxy* world = nullptr;
            // Left false by the fixture; the active player test sets it to see the change refused.
            bool isNetworked = false;
            // The three counters record how often the menu asked. Nothing is carried out here, so
            // a test reads the count right after pressing an entry.
            int singleSteps = 0;
            int loadScreenSteps = 0;
            int interfaceRefreshes = 0;
        };

        // Searches the items in page order and returns the first whose label equals the text
        // exactly, or null when none does. It looks at this one page and does not descend into
        // sub-pages, so nested entries need one call per level.
        DebugMenuItem2* FindEntry(DebugMenuPage& page, const char16_t* label)
        {
            for (int i = 0; i < page.GetItemCount(); ++i)
            {
                const char16_t* itemLabel = page.GetItem(i)->GetLabel();
                // The null check has to come first, because building a string from a null pointer
                // is undefined.
                if (itemLabel != nullptr && std::u16string(itemLabel) == label)
                {
                    return page.GetItem(i);
                }
            }
            return nullptr;
        }

        // Owns the galaxy, the answering game and the menu for one test. The constructor installs
        // the answer and makes Host active; the destructor empties the selection and puts the
        // previous answer back while the members still exist.
        class GameDebugMenuItemsTest : public ::testing::Test
        {
        protected:
            GameDebugMenuItemsTest()
            {
                // Collects what is reported while the galaxy starts; TakeAll at the end of the
                // constructor drops it, so a test's own capture deals with the test's own actions.
                ReportCapture quiet;
                // The third slot must be filled before Start, since the tests expect its player to
                // be in the game from the beginning.
                PlayerSetupSlot& third = mini.players.GetSlot(2);
                third.status = PlayerSetupSlotStatus::AI;
                third.name = u"Third";
                third.actualRace = EntityDefName(u"RaceC");
                // The result is kept instead of asserted, because gtest's fatal assertions cannot
                // be used in a constructor. The tests that act on the galaxy assert it first.
                started = mini.Start();
                game.world = &mini.World();
                // Install hands back the answer that was in place, which the destructor restores.
                m_Previous = DebugMenuGame::Install(&game);
                if (started)
                {
                    // Index 0 is Host, so a test that does not choose otherwise acts as Host.
                    Players().SetActivePlayerIndex(0);
                }
                quiet.TakeAll();
            }

            // A destructor body runs before the members are destroyed, so the galaxy, its entities
            // and the installed game are all still alive here.
            ~GameDebugMenuItemsTest() override
            {
                // The selection lets go of the galaxy's entities before they go.
                for (Entity* entity : mini.World().Entities())
                {
                    g_Selection.OnEntityReleased(entity);
                }
                g_Selection.SelectOnly(nullptr);
                // The installed pointer refers to a member of this fixture and would dangle once
                // the fixture is gone.
                DebugMenuGame::Install(m_Previous);
            }

            PlayerSystem& Players() { return mini.World().playerSystem; }
            GameOptions& Options() { return mini.World().GetGalaxySetup().gameOptions; }

            // The entry of the label on the page of the label under "Change Galaxy".
            DebugMenuItem2& Item(const char16_t* page, const char16_t* label)
            {
                // The casts from item to page are unchecked, so a label used as a page must belong
                // to an entry that really is a page.
                DebugMenuPage* galaxy = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Change Galaxy"));
                // A null page name means the entry sits directly on "Change Galaxy", as "Single
                // Step" does; otherwise one more level is searched.
                DebugMenuPage* target = page != nullptr ? static_cast<DebugMenuPage*>(FindEntry(*galaxy, page)) : galaxy;
                DebugMenuItem2* item = target != nullptr ? FindEntry(*target, label) : nullptr;
                if (item == nullptr)
                {
                    // A wrong or renamed label ends the test here with a failure, since gtest
                    // reports an escaping exception, instead of handing back a null reference.
                    throw std::logic_error("no such entry");
                }
                return *item;
            }

            // Picks the chat lines out of the world's notices, in order, with their mark removed:
            // "chat Camera Angles Reset." becomes "Camera Angles Reset.". The notices are not
            // cleared, so a later call returns the earlier lines as well.
            std::vector<std::string> Chat()
            {
                std::vector<std::string> lines;
                for (const std::string& notice : mini.World().planetNotices)
                {
                    // A backward search started at position 0 can match only there, which makes
                    // this a prefix test.
                    if (notice.rfind("chat ", 0) == 0)
                    {
                        // The mark "chat " is five characters long, including its space.
                        lines.push_back(notice.substr(5));
                    }
                }
                return lines;
            }

            // Members are destroyed in reverse order, so the galaxy, declared first, outlives the
            // menu and the answering game.
            MiniGalaxy mini;
            bool started = false;
            WorldGame game;
            // The menu's own game only says whether the game is networked.
            GalaxyGame localGame;
            // Built from localGame, which therefore has to be declared before it.
            GameDebugMenu menu{localGame};

        private:
            DebugMenuGame* m_Previous = nullptr;
        };
    }

    TEST_F(GameDebugMenuItemsTest, TheGameOptionsStepAndWrapWithinTheirValuesAndTellTheChat)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Faster is the last value, so one step forward has to wrap to Slow, and one step back
        // from Slow has to wrap to Faster again.
        Options().buildSpeed = BuildSpeed::Faster;
        Item(nullptr, u"Change Build Speed").Execute(true);
        EXPECT_EQ(BuildSpeed::Slow, Options().buildSpeed);
        Item(nullptr, u"Change Build Speed").Execute(false);
        EXPECT_EQ(BuildSpeed::Faster, Options().buildSpeed);

        // The same wrap on another option: Large is the last value and Small the first.
        Options().fleetSupplyScalar = FleetSupplyScalar::Large;
        Item(nullptr, u"Change Fleet Supply Scalar").Execute(true);
        EXPECT_EQ(FleetSupplyScalar::Small, Options().fleetSupplyScalar);

        // Each entry moves its own option only.
        const GameOptions before = Options();
        // These four start from whatever the galaxy's setup holds. Three go forward and are
        // expected at Fast, one goes back and is expected at Slow, so both directions are seen
        // away from the wrap.
        Item(nullptr, u"Change Culture Speed").Execute(true);
        Item(nullptr, u"Change Income Rate Speed").Execute(true);
        Item(nullptr, u"Change Research Speed").Execute(false);
        Item(nullptr, u"Change Ship Physics Speed").Execute(true);
        EXPECT_EQ(CultureSpeed::Fast, Options().cultureSpeed);
        EXPECT_EQ(IncomeSpeed::Fast, Options().incomeSpeed);
        EXPECT_EQ(ResearchSpeed::Slow, Options().researchSpeed);
        EXPECT_EQ(ShipPhysicsSpeed::Fast, Options().shipPhysicsSpeed);
        // The two options changed earlier must still have the values copied before the four
        // presses.
        EXPECT_EQ(before.buildSpeed, Options().buildSpeed);
        EXPECT_EQ(before.fleetSupplyScalar, Options().fleetSupplyScalar);

        // One line per press, in order. The list includes the first three presses because Chat
        // returns everything said since the start.
        const std::vector<std::string> expected = {
            "BuildSpeed changed to Slow",        "BuildSpeed changed to Faster",   "FleetSupplyScalar changed to Small",
            "CultureSpeed changed to Fast",      "IncomeSpeed changed to Fast",    "ResearchSpeed changed to Slow",
            "ShipPhysicsSpeed changed to Fast"};
        EXPECT_EQ(expected, Chat());
        // Fails the test if anything was reported since the capture was made.
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, TheGiftsReachEveryPlayerInTheGameBookedAsDebugGains)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        float credits[3];
        float metal[3];
        // The players may already own resources, so the gifts are measured against these amounts
        // and not against zero.
        for (int i = 0; i < 3; ++i)
        {
            credits[i] = mini.Player(i).GetResourceAmount(Resource::Credits);
            metal[i] = mini.Player(i).GetResourceAmount(Resource::Metal);
        }
        // One gift is pressed forward and the other back; both have to add, so the direction does
        // not turn a gift into a loss.
        Item(u"Change Player", u"Give Credits").Execute(true);
        Item(u"Change Player", u"Give Resources").Execute(false);
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            IPlayer& player = mini.Player(i);
            EXPECT_FLOAT_EQ(credits[i] + 1000.0f, player.GetResourceAmount(Resource::Credits));
            EXPECT_FLOAT_EQ(metal[i] + 1000.0f, player.GetResourceAmount(Resource::Metal));
            const ResourceChangeTotals& booked = player.GetResourceChangeTotals();
            // The booked credits are exactly 1000 after both gifts, which also shows that "Give
            // Resources" adds no credits of its own. Crystal is checked through the booking, metal
            // through the balance above.
            EXPECT_FLOAT_EQ(1000.0f, booked.GetAmount(ResourceChangeContext::GainedFromDebug, Resource::Credits));
            EXPECT_FLOAT_EQ(1000.0f, booked.GetAmount(ResourceChangeContext::GainedFromDebug, Resource::Crystal));
        }
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, QuickPlayTurnsItsSwitchesOnAndEndowsTheActivePlayerAlone)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // With the computer active instead of slot 0, a gift that went to the first player, or to
        // all of them, would show.
        Players().SetActivePlayerIndex(1);
        const float hostCredits = mini.Player(0).GetResourceAmount(Resource::Credits);
        const float crystal = mini.Player(1).GetResourceAmount(Resource::Crystal);
        Item(nullptr, u"Setup Quick Play").Execute(true);
        // The four switches that quick play is expected to turn on; the message names the one that
        // stayed off.
        for (int which : {GameDebugMenu::Switch::InstantBuildTimes, GameDebugMenu::Switch::InfiniteAntiMatter,
                          GameDebugMenu::Switch::InstantAbilityCooldowns, GameDebugMenu::Switch::NoSlotRestrictions})
        {
            EXPECT_TRUE(menu.IsOn(which)) << Narrow(GameDebugMenu::GetSwitchName(which));
        }
        // A switch outside quick play's set must stay off.
        EXPECT_FALSE(menu.IsOn(GameDebugMenu::Switch::DamageDisabled));
        // A million is still well within the range where a float holds whole numbers exactly, so
        // the sum loses nothing.
        EXPECT_FLOAT_EQ(crystal + 1000000.0f, mini.Player(1).GetResourceAmount(Resource::Crystal));
        EXPECT_FLOAT_EQ(hostCredits, mini.Player(0).GetResourceAmount(Resource::Credits));
        // Comparing the whole list shows that the research line is the sole chat line and that it
        // names the active player, not Host.
        EXPECT_EQ(std::vector<std::string>{Narrow(mini.Player(1).GetName().Get()) + " now has all research."}, Chat());

        // Without an active player the switches still turn on, and nobody gains.
        menu.GetSwitch(GameDebugMenu::Switch::InstantBuildTimes).m_Value = false;
        // Index -1 stands for no active player.
        Players().SetActivePlayerIndex(-1);
        // Read anew, because the first press has already added its million.
        const float after = mini.Player(1).GetResourceAmount(Resource::Crystal);
        Item(nullptr, u"Setup Quick Play").Execute(true);
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::InstantBuildTimes));
        EXPECT_FLOAT_EQ(after, mini.Player(1).GetResourceAmount(Resource::Crystal));
        // The player system notes each change of the active player.
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, TheActivePlayerMovesToTheNextPlayerInTheGameExceptOverTheNetwork)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // The same entry serves all the presses below; it has to look up the active player at each
        // press and not keep the one it first saw.
        DebugMenuItem2& change = Item(u"Change Player", u"Change Active Player");
        change.Execute(true);
        EXPECT_EQ(1, Players().GetActivePlayerIndex());
        // Pressed backward the entry still advances, from 1 to 2, where a step back would have
        // given 0.
        change.Execute(false);
        EXPECT_EQ(2, Players().GetActivePlayerIndex());
        // Slots 3 to 9 are closed: back to the first.
        change.Execute(true);
        EXPECT_EQ(0, Players().GetActivePlayerIndex());

        // From here the press is refused: the index stays at 0, but the chat gets a line saying
        // so.
        game.isNetworked = true;
        change.Execute(true);
        EXPECT_EQ(0, Players().GetActivePlayerIndex());
        // The computer player took a name of its race.
        const std::string computer = Narrow(mini.Player(1).GetName().Get());
        // Four presses, four lines. Each successful line gives the old name before the new one, so
        // the name of the player being left has to be taken before the switch.
        const std::vector<std::string> expected = {"Active Player changed from 'Host' to '" + computer + "'.",
                                                   "Active Player changed from '" + computer + "' to 'Third'.",
                                                   "Active Player changed from 'Third' to 'Host'.",
                                                   "Sorry, can't change active player in a multiplayer game."};
        EXPECT_EQ(expected, Chat());

        // Without an active player nothing changes.
        game.isNetworked = false;
        Players().SetActivePlayerIndex(-1);
        change.Execute(true);
        EXPECT_EQ(-1, Players().GetActivePlayerIndex());
        // The player system notes each change of the active player.
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, RelationshipGiftsMoveTheOthersLastingDiplomaticChangeTowardTheActivePlayer)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // The lasting part of the relationship, as stored in the first player's diplomacy AI about
        // the second. The order of the arguments matters: lasting(1, 0) is the computer's view of
        // Host.
        const auto lasting = [this](int from, int toward) {
            return mini.Player(from).GetDiplomacyAI().GetPlayerInfo(toward)->diplomaticModifierActionsMod;
        };
        // The full modifier sum for the same pair, of which the lasting part is one component.
        const auto total = [this](int from, int toward) {
            return mini.Player(from).GetDiplomacyAI().GetRelationshipModifierTotal(toward);
        };
        // Kept to show at the end that the view in the opposite direction has not moved.
        const float hostTowardComputer = total(0, 1);
        // Running sum of the changes. Over the five steps it goes 0.1, 0.2, 0.1, 0.0 and 0.1.
        float expected = 0.0f;
        const struct
        {
            // Going back reverses an entry's sign, so "Give Relationship" back and "Take
            // Relationship" forward both change the value by -0.1.
            const char16_t* label;
            bool forward;
            float change;
        } steps[] = {{u"Give Relationship", true, 0.1f},
                     {u"Give Relationship", true, 0.1f},
                     {u"Give Relationship", false, -0.1f},
                     {u"Take Relationship", true, -0.1f},
                     {u"Take Relationship", false, 0.1f}};
        for (const auto& step : steps)
        {
            SCOPED_TRACE(Narrow(step.label) + (step.forward ? " forward" : " back"));
            // Totals of players 1 and 2 toward Host before the press. Player n is found at index n
            // - 1 below.
            const float before[] = {total(1, 0), total(2, 0)};
            Item(u"Change AI", step.label).Execute(step.forward);
            expected += step.change;
            for (int other : {1, 2})
            {
                // A tolerance is needed because 0.1 has no exact float form, and repeated adding
                // and subtracting leaves small remainders.
                EXPECT_NEAR(expected, lasting(other, 0), 1e-5f);
                // The relationship itself follows: the component is summed anew.
                EXPECT_NEAR(before[other - 1] + step.change, total(other, 0), 1e-5f);
            }
        }
        // Only the others' view of the active player moves.
        EXPECT_FLOAT_EQ(0.0f, lasting(0, 1));
        EXPECT_FLOAT_EQ(hostTowardComputer, total(0, 1));
        // The computer's view of Third is unchanged too, so the gift touches just the pairs that
        // point at the active player.
        EXPECT_FLOAT_EQ(0.0f, lasting(1, 2));
        capture.ExpectNone();

        // Without an active player nothing changes.
        Players().SetActivePlayerIndex(-1);
        Item(u"Change AI", u"Give Relationship").Execute(true);
        // The stored value is still the sum after the five steps, 0.1, which shows that the press
        // without an active player added nothing.
        EXPECT_NEAR(expected, lasting(1, 0), 1e-5f);
        // The player system notes the change of the active player.
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, ChangeRaceGivesTheActivePlayerTheNextRaceWrappingAndRefreshesTheInterface)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        IPlayer& host = mini.Player(0);
        // Kept so that the end of the loop can show the computer's race was left alone.
        const IPlayerDef* computerRace = mini.Player(1).GetDefinition();
        DebugMenuItem2& change = Item(u"Change Player", u"Change Race");
        // The three races in load order, then back to the first; the direction does not matter.
        const char16_t* expected[] = {u"RaceB", u"RaceC", u"RaceA"};
        std::vector<std::string> lines;
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            // Passes true, false, true. The middle press goes back and is still expected to reach
            // RaceC, the next race.
            change.Execute(i != 1);
            const EntityDef* def = host.GetEntity()->GetDef();
            EXPECT_EQ(Narrow(expected[i]), Narrow(def->name.GetText()));
            // Every view of the race follows the definition.
            EXPECT_EQ(host.GetPlayerDef(), host.GetDefinition());
            // The cast holds because the entity behind a player has a player definition. The
            // address is compared, so the player must use the definition inside the new race and
            // not an equal one elsewhere.
            EXPECT_EQ(&static_cast<const PlayerDef*>(def)->playerDef, host.GetDefinition());
            // One refresh for each press: 1, 2, 3.
            EXPECT_EQ(i + 1, game.interfaceRefreshes);
            lines.push_back("Player race changed to " + Narrow(expected[i]));
        }
        EXPECT_EQ(lines, Chat());
        EXPECT_EQ(computerRace, mini.Player(1).GetDefinition());
        capture.ExpectNone();

        // Without an active player nothing changes and the interface stays.
        Players().SetActivePlayerIndex(-1);
        change.Execute(true);
        EXPECT_EQ(u"RaceA", std::u16string(host.GetEntity()->GetDef()->name.GetText()));
        // Still the count from the loop, so the press without an active player did not refresh.
        EXPECT_EQ(3, game.interfaceRefreshes);
        // The player system notes the change of the active player.
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, TheColorAlwaysMovesForwardAndWrapsAfterTheTenth)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // A reference into the player system, so the values read after each press are the live
        // ones.
        PlayerSetupSlot& slot = *Players().GetCurrentSlot(0);
        // Set by hand, so the result does not depend on the colour the setup gave. Pressing back
        // must give 4, not 2.
        slot.colorIndex = 3;
        const int otherColor = Players().GetCurrentSlot(1)->colorIndex;
        DebugMenuItem2& change = Item(u"Change Player", u"Change Color");
        change.Execute(false);
        EXPECT_EQ(4, slot.colorIndex);
        // The indices run from 0 to 9, so the next colour after 9 is 0 and not 10.
        slot.colorIndex = 9;
        change.Execute(true);
        EXPECT_EQ(0, slot.colorIndex);
        // The other player's colour is compared with the value read before the presses.
        EXPECT_EQ(otherColor, Players().GetCurrentSlot(1)->colorIndex);
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, ExperienceRisesOneLevelBelowTheLastAndNotAtIt)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        TestEntity& ship = mini.World().Create(TestKind::CapitalShip);
        TestEntity& veteran = mini.World().Create(TestKind::CapitalShip);
        // Set on both ships before they are selected; the size check below makes sure that the
        // selection really took them.
        ship.hasUserInterface = true;
        veteran.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        g_Selection.AddEntity(&veteran);
        // Without this check an empty selection would let the veteran's expectation pass with
        // nothing having been done.
        ASSERT_EQ(2, g_Selection.GetSelectedEntities().Size());
        // 9 is the last level. Both ships are handled by one press, so the limit has to be judged
        // for each ship and not for the selection as a whole.
        veteran.GetICapitalShipPtr()->SetExperienceLevel(9, false);
        ASSERT_EQ(9, veteran.GetICapitalShipPtr()->GetExperienceLevel());
        const int level = ship.GetICapitalShipPtr()->GetExperienceLevel();
        Item(u"Change Entity", u"Give Experience").Execute(true);
        EXPECT_EQ(level + 1, ship.GetICapitalShipPtr()->GetExperienceLevel());
        EXPECT_EQ(9, veteran.GetICapitalShipPtr()->GetExperienceLevel());
        // Reports are dropped here without being judged; this test makes no claim about them.
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, TheStepsAndTheLoadScreenGoToTheGame)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        Item(nullptr, u"Single Step").Execute(true);
        EXPECT_EQ(1, game.singleSteps);
        // "Windows" hangs directly off the root, so Item, which starts at "Change Galaxy", cannot
        // reach it.
        DebugMenuPage* windows = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Windows"));
        ASSERT_NE(nullptr, windows);
        FindEntry(*windows, u"Force Show Load Screen")->Execute(true);
        EXPECT_EQ(1, game.loadScreenSteps);
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, ColonizeGivesTheActivePlayerEachColonisablePlanetAndHandsItsOwnToPlayerOne)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // The four cases: West1 is free and becomes Host's, East0 is taken from the computer,
        // West0 is already Host's and goes to player 1, and West2 stays without an owner.
        const struct
        {
            const char16_t* planet;
            int ownerAfter;
        } rows[] = {{u"West1", 0}, {u"East0", 0}, {u"West0", 1}, {u"West2", -1}};
        std::vector<int> before;
        g_Selection.SelectOnly(nullptr);
        for (const auto& row : rows)
        {
            Entity& planet = mini.Planet(row.planet);
            before.push_back(planet.GetIPlayerOwnedPtr()->GetPlayerIndex());
            g_Selection.AddEntity(&planet);
        }
        // Checks the owners before the press, in row order: none, computer, Host, none. If the map
        // changed, the test would stop here instead of testing other cases than the rows describe.
        ASSERT_EQ((std::vector<int>{-1, 1, 0, -1}), before);
        ASSERT_EQ(4, g_Selection.GetSelectedEntities().Size());
        Item(u"Change Entity", u"Colonize Planet").Execute(true);
        for (const auto& row : rows)
        {
            EXPECT_EQ(row.ownerAfter, mini.Planet(row.planet).GetIPlayerOwnedPtr()->GetPlayerIndex())
                << Narrow(row.planet);
        }
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, TheComputerTakesOverTheActivePlayerAndHandsItBack)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        IPlayer& host = mini.Player(0);
        // Read, not assumed. The expectations below are phrased against it, so the test holds
        // whichever way the player starts.
        const bool wasAI = host.IsPlayerAIControlActive();
        DebugMenuItem2& change = Item(u"Change Player", u"Change Active Player IsAI");
        change.Execute(true);
        EXPECT_NE(wasAI, host.IsPlayerAIControlActive());
        // The first press also sets the slot's difficulty to Hard.
        EXPECT_EQ(int(PlayerAIDifficulty::Hard), Players().GetCurrentSlot(0)->aiDifficulty);
        change.Execute(true);
        EXPECT_EQ(wasAI, host.IsPlayerAIControlActive());
        // The first line tells the state being entered, the second the return: starting from false
        // gives "AI" and then "NotAI".
        EXPECT_EQ((std::vector<std::string>{wasAI ? "Host changed to NotAI" : "Host changed to AI",
                                            wasAI ? "Host changed to AI" : "Host changed to NotAI"}),
                  Chat());
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, ThePhysicsTestBedTakesEachSelectedSteeringShipOffItsOrdersAndDrift)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Steering without the order ability. The ship below gets the ability added, the drone
        // does not, and that is the one difference in kind between them.
        const unsigned steering = TestKind::Frigate | TestKind::ShipPhysics;
        TestEntity& target = mini.World().Create(TestKind::Planet);
        TestEntity& ship = mini.World().Create(steering | TestKind::Orders);
        // Steers but takes no orders: left alone.
        TestEntity& drone = mini.World().Create(steering);
        for (TestEntity* entity : {&ship, &drone})
        {
            entity->hasUserInterface = true;
            // The reverse of the flags expected on the ship afterwards, true, true, false, so all
            // three have to be written for the test to pass.
            entity->SetTestFlags(false, false, true);
            // The squared length of this drift is 1 + 4 + 9 = 14, the number checked on the drone
            // at the end.
            entity->SetDrift(Vector3(1.0f, 2.0f, 3.0f));
        }
        // The host's ship: its orders ask for its owner.
        ship.SetPlayerIndex(0, 0);
        ship.PushMoveArbitraryOrder(Vector3(1000, 0, 0), &target, 0);
        // There has to be an order to remove, or the count of 0 after the press would prove
        // nothing.
        ASSERT_GT(ship.GetOrderCount(), 0);
        g_Selection.SelectOnly(&ship);
        g_Selection.AddEntity(&drone);
        ASSERT_EQ(2, g_Selection.GetSelectedEntities().Size());

        Item(u"Change Entity", u"Physics Drifting testbed").Execute(true);
        EXPECT_TRUE(ship.GetTestFlag(0));
        EXPECT_TRUE(ship.GetTestFlag(1));
        EXPECT_FALSE(ship.GetTestFlag(2));
        // The squared length is exactly zero only when the drift was cleared, not merely reduced.
        EXPECT_EQ(0.0f, ship.GetDrift().GetLengthSquared());
        // Its planet has no module: the old orders are gone and no new ones come.
        EXPECT_EQ(0, ship.GetOrderCount());
        // The drone was selected as well, yet its flags and drift must be as they were set, so it
        // is skipped as a whole and not handled halfway.
        EXPECT_FALSE(drone.GetTestFlag(0));
        EXPECT_TRUE(drone.GetTestFlag(2));
        EXPECT_EQ(14.0f, drone.GetDrift().GetLengthSquared());
        capture.ExpectNone();
    }

    // On a planet with modules the ship starts off the first module's front,
    // turned as the module is, and moves past the module's side, then far off
    // the planet.
    TEST_F(GameDebugMenuItemsTest, ThePhysicsTestBedPlacesTheShipBesideItsPlanetsFirstModuleAndMovesItAway)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        TestEntity& planet = mini.World().Create(TestKind::Planet);
        TestEntity& module = mini.World().Create(TestKind::Frigate);
        // The radii are 30 and 5, together 35. The expected distance of 40 therefore leaves a gap
        // between ship and module.
        module.radius = 30.0f;
        module.basis.m_Position = GalaxyPosition() + Vector3(500.0f, 0.0f, 0.0f);
        // A quarter turn about the vertical axis, so the module's front differs from the unturned
        // one. Placing the ship along a fixed world axis would then miss the expected point.
        module.basis.m_Orientation = Matrix33::CreateRotationAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 1.5707964f);
        // The planet's list holds a pointer to the module, which the world owns; this makes it the
        // planet's first module.
        planet.planetModules.PushBack(&module);
        TestEntity& ship = mini.World().Create(TestKind::Frigate | TestKind::ShipPhysics | TestKind::Orders);
        ship.SetParent(&planet);
        ship.SetPlayerIndex(0, 0);
        ship.hasUserInterface = true;
        ship.radius = 5.0f;
        g_Selection.SelectOnly(&ship);

        Item(u"Change Entity", u"Physics Drifting testbed").Execute(true);
        const Matrix33& turned = module.basis.m_Orientation;
        // The vector from the module to the ship, so the module's own position at 500 drops out of
        // the comparison.
        const Vector3 placed = module.basis.m_Position.GetVectorToPrecise(ship.basis.m_Position);
        const Vector3 expected = turned.GetForward() * 40.0f;
        EXPECT_NEAR(expected.x, placed.x, 1e-3f);
        EXPECT_NEAR(expected.y, placed.y, 1e-3f);
        EXPECT_NEAR(expected.z, placed.z, 1e-3f);
        // Comparing the forward x is telling here, because the quarter turn moves forward onto the
        // x axis, while an unturned ship would have a value near 0.
        EXPECT_NEAR(turned.GetForward().x, ship.basis.m_Orientation.GetForward().x, 1e-6f);
        ASSERT_EQ(2, ship.GetOrderCount());
        const auto& first = *ship.GetOrderSegments().ConstBegin();
        // Steps a fresh iterator once from the beginning. The count of 2 asserted above makes this
        // a valid element.
        const auto& second = *++ship.GetOrderSegments().ConstBegin();
        EXPECT_EQ(&module, first.m_target);
        EXPECT_NEAR(40.0f, first.m_offset.GetLength(), 1e-3f);
        // A zero dot product with the module's forward puts the first target straight to the side,
        // 40 away. Which side is left open.
        EXPECT_NEAR(0.0f, Vector3::Dot(first.m_offset, turned.GetForward()), 1e-3f);
        EXPECT_EQ(&planet, second.m_target);
        // The second target is an offset from the planet and not from the module.
        EXPECT_EQ(20000.0f, second.m_offset.x);
        EXPECT_EQ(-20000.0f, second.m_offset.z);
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, RotateTurnsEachSelectedEntityAboutItsOwnUpAxis)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        TestEntity& ship = mini.World().Create(TestKind::Frigate);
        ship.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        // The angle lives in the global debug menu, not in the fixture's menu. It outlives the
        // test, so it is set to 10 again right after the press.
        g_DebugMenu.SetFloat(DebugVariable::RotateObjectsAngle, 90.0f);
        Item(u"Change Entity", u"rotateEntity").Execute(true);
        g_DebugMenu.SetFloat(DebugVariable::RotateObjectsAngle, 10.0f);
        const Matrix33& turned = ship.basis.m_Orientation;
        EXPECT_NEAR(1.0f, turned.GetUp().y, 1e-5f);
        // After 90 degrees forward has left the z axis and lies along x. The absolute value below
        // accepts a turn in either sense.
        EXPECT_NEAR(0.0f, turned.GetForward().z, 1e-5f);
        EXPECT_NEAR(1.0f, std::abs(turned.GetForward().x), 1e-5f);
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, KillAllPiratesTakesThePlanetsOfThePlayersAboveTheNormalOnes)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        Entity& militiaPlanet = mini.Planet(u"East1");
        const int militia = militiaPlanet.GetIPlayerOwnedPtr()->GetPlayerIndex();
        // Makes sure the planet starts with an owner above the normal players; the entry would
        // otherwise have nothing to do here.
        ASSERT_GE(militia, PlayerSystem::NORMAL_PLAYER_COUNT);
        // Nothing is selected at this point, so the entry has to find its planets by their owners,
        // although it sits on the "Change Entity" page.
        Item(u"Change Entity", u"Kill All Pirates").Execute(true);
        EXPECT_EQ(-1, militiaPlanet.GetIPlayerOwnedPtr()->GetPlayerIndex());
        // Host and the computer keep their planets, so the normal players are spared.
        EXPECT_EQ(0, mini.Planet(u"West0").GetIPlayerOwnedPtr()->GetPlayerIndex());
        EXPECT_EQ(1, mini.Planet(u"East0").GetIPlayerOwnedPtr()->GetPlayerIndex());
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuItemsTest, TheAutomaticRateAsksForASingleStepEachTimeItsRealTimeHasPassed)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Lets the test set the real time itself, so the frames below fall at exact milliseconds.
        FakeClock clock;
        auto* galaxy = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Change Galaxy"));
        // Taken by its place on the page, so an entry added or removed before it would make this
        // refer to another one.
        DebugMenuItem2& rate = *galaxy->GetItem(7);
        FixedString<256> text;
        rate.GetMenuText(text);
        EXPECT_EQ(u"AutoSingleStepRate             0.00", std::u16string(text.Get()));
        // With a rate of 0 an update asks for nothing.
        rate.Update();
        EXPECT_EQ(0, game.singleSteps);

        // Five presses of 0.01 make 0.05 seconds, a step every 50 milliseconds.
        for (int i = 0; i < 5; ++i)
        {
            rate.Execute(true);
        }
        rate.GetMenuText(text);
        EXPECT_EQ(u"AutoSingleStepRate             0.05", std::u16string(text.Get()));
        // 40 is short of 50, so nothing happens; at 60 the first step is due. At 100 just 40 have
        // passed since then, so there is none, and at 111 it is 51. The wait thus restarts at the
        // frame that stepped; counting in fixed multiples of 50 would have stepped at 100.
        const struct
        {
            uint32_t milliseconds;
            int steps;
        } frames[] = {{40, 0}, {60, 1}, {100, 1}, {111, 2}};
        for (const auto& frame : frames)
        {
            clock.SetRealTime(frame.milliseconds);
            rate.Update();
            EXPECT_EQ(frame.steps, game.singleSteps) << frame.milliseconds;
        }

        // Back to 0 it stops, exactly.
        for (int i = 0; i < 5; ++i)
        {
            rate.Execute(false);
        }
        // 389 milliseconds after the last step, far beyond the old rate of 50, so a rate still
        // running would show as a third step.
        clock.SetRealTime(500);
        rate.Update();
        EXPECT_EQ(2, game.singleSteps);
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, AllEntitiesDetectedAlsoShowsEveryBodyToEveryPlayer)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        Entity& body = mini.Planet(u"East2");
        for (int player : {0, 1})
        {
            // Cleared first, so that finding the body explored afterwards can only come from the
            // press.
            body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player)->SetExplored(false);
        }
        menu.GetAllEntitiesDetected().Execute(true);
        EXPECT_TRUE(menu.AreAllEntitiesDetected());
        for (int player : {0, 1})
        {
            EXPECT_TRUE(body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player)->IsExplored()) << player;
        }
        // The second press turns the switch off. Whether the bodies stay explored is not tested.
        menu.GetAllEntitiesDetected().Execute(true);
        EXPECT_FALSE(menu.AreAllEntitiesDetected());
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, TheCameraEntriesStoreItsPositionAndLevelItsAngles)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // The camera system is global, so the controller is not part of the fixture's galaxy.
        CameraController& controller = g_CameraSystem.GetCameraController(CameraID::Main);
        auto* camera = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Camera"));
        ASSERT_NE(nullptr, camera);
        FindEntry(*camera, u"Store Position")->Execute(true);
        const GalaxyPosition& stored = controller.GetStoredPosition();
        const GalaxyPosition& position = controller.GetCamera().GetPosition();
        // A galaxy position is a sector index plus a position within that sector. Comparing the
        // inner part alone would accept a point in another sector.
        EXPECT_EQ(position.m_SectorIndexX, stored.m_SectorIndexX);
        EXPECT_EQ(position.m_SectorPosition.x, stored.m_SectorPosition.x);
        EXPECT_EQ(position.m_SectorPosition.z, stored.m_SectorPosition.z);
        FindEntry(*camera, u"Reset Angles")->Execute(true);
        EXPECT_EQ(0.0f, controller.GetVerticalAngle());
        EXPECT_EQ(0.0f, controller.GetHorizontalAngle());
        EXPECT_EQ((std::vector<std::string>{"Camera Position Stored.", "Camera Angles Reset."}), Chat());
        capture.ExpectNone();
    }

    // The template pages list what the galaxy's view read, afresh at every
    // opening; an entry rebuilds the sub-selected planet's field or cloud,
    // and without a planet only tells the chat.
    TEST_F(GameDebugMenuItemsTest, TheTemplatePagesListTheLoadedTemplatesAndRebuildTheSubSelectedPlanet)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Lives on the stack while the world is given a pointer to it, so the view data has to be
        // set to null before this test ends.
        BackgroundLayers layers;
        layers.StartUpDefinitions();
        // Drops what starting the definitions reported, so that the check at the end covers the
        // reading, the pages and the rebuilding.
        capture.TakeAll();
        class Defs final : public Archivable
        {
        public:
            // A thin adapter: the text reader drives an Archivable, and Read passes the archive on
            // to the asteroids' own ReadDefs. Nothing is saved, so Write is empty.
            explicit Defs(Asteroids& asteroids) : m_Asteroids(asteroids) {}
            void Read(Archive& archive) override { m_Asteroids.ReadDefs(archive); }
            void Write(Archive&) override {}

        private:
            Asteroids& m_Asteroids;
        } defs(layers.asteroids);
        // Builds the body of a template with one cluster. The asteroid count is the only part that
        // varies, so the size of a field tells which template built it.
        auto withCount = [](const char* count) {
            std::string text = "\tclusterCount 1\r\n\tcluster\r\n\t\tmeshGroupName \"Rocks\"\r\n\t\tasteroidCount ";
            text += count;
            text += "\r\n\t\tminDistance 0.1\r\n\t\tmaxDistance 0.2\r\n"
                    "\t\tmaxZOffset 0.1\r\n\t\tminAngle 0.0\r\n\t\tmaxAngle 360.0\r\n"
                    "\t\tminAngularSpeed 0.1\r\n\t\tmaxAngularSpeed 0.5\r\n";
            return text;
        };
        // One mesh group, named as the clusters name it but without meshes, then two templates:
        // Belt with 7 asteroids and Ring with 3.
        ASSERT_TRUE(ReadTextBody(defs, "meshGroupCount 1\r\nmeshGroup\r\n\tname \"Rocks\"\r\n\tmeshNameCount 0\r\n"
                                       "templateCount 2\r\ntemplate\r\n\tname \"Belt\"\r\n" +
                                           withCount("7") + "template\r\n\tname \"Ring\"\r\n" + withCount("3")));
        // From here the pages can find the templates through the galaxy's view.
        mini.World().SetViewData(&layers);
        // These two entries are pages themselves, so Execute opens them and fills their lists.
        DebugMenuPage& page = static_cast<DebugMenuPage&>(Item(u"Change Entity", u"Change Asteroids"));
        DebugMenuPage& clouds = static_cast<DebugMenuPage&>(Item(u"Change Entity", u"Change DustClouds"));
        // The second opening must again give 2 entries; adding to the old list would give 4.
        for (int opening = 0; opening < 2; ++opening)
        {
            page.Execute(true);
            ASSERT_EQ(2, page.GetItemCount());
            EXPECT_EQ(std::u16string(u"Belt"), page.GetItem(0)->GetLabel());
            EXPECT_EQ(std::u16string(u"Ring"), page.GetItem(1)->GetLabel());
        }
        clouds.Execute(true);
        EXPECT_EQ(0, clouds.GetItemCount()) << "no dust cloud file was read";

        g_Selection.SelectOnly(nullptr);
        // With nothing selected the entry says so in the chat, and that is the line counted again
        // at the end.
        page.GetItem(0)->Execute(true);
        EXPECT_EQ((std::vector<std::string>{"No planet selected."}), Chat());

        Entity& planet = mini.Planet(u"West1");
        g_Selection.SelectOnly(&planet);
        // Rebuilding works on the sub-selected entity, so selecting a single planet must also make
        // it the sub-selected one.
        ASSERT_EQ(&planet, g_Selection.GetSubSelectedEntity());
        page.GetItem(0)->Execute(true);
        ASSERT_NE(nullptr, planet.GetIPlanetPtr()->GetLayers());
        // A reference to the planet's own field, read again after the second rebuild without being
        // fetched anew.
        AsteroidField& field = planet.GetIPlanetPtr()->GetLayers()->asteroidField;
        EXPECT_EQ(7, field.Size());
        // The planet already has 7 asteroids; 3 shows a replacement, where adding would give 10.
        page.GetItem(1)->Execute(true);
        EXPECT_EQ(3, field.Size()) << "the field is built again, not added to";
        // Still the one line from the press without a planet: a successful rebuild tells the chat
        // nothing.
        EXPECT_EQ(1u, Chat().size());

        // The planet gives its asteroids back before the pool goes.
        Asteroids::ClearField(field);
        // The selection and the view data are released before the definitions shut down, so
        // neither the world nor the menu is left pointing at the layers.
        g_Selection.SelectOnly(nullptr);
        mini.World().SetViewData(nullptr);
        layers.ShutDownDefinitions();
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST_F(GameDebugMenuItemsTest, ResetEntityCreateCountsZeroesEveryDefinitionsCount)
    {
        ASSERT_TRUE(started);
        ASSERT_NE(nullptr, g_EntitySystem);
        ReportCapture capture;
        // The mini galaxy builds its bodies outside the counting path: give
        // every definition a count of its own.
        int defs = 0;
        // A manifest entry can lack a definition, so null is tested here and again in the check
        // below.
        for (int i = 0; i < g_EntitySystem->GetManifestCount(); ++i)
        {
            if (EntityDef* def = g_EntitySystem->GetManifest(i).def)
            {
                // i + 1 and not i, so that the first definition starts above zero as well.
                def->instanceCount = i + 1;
                ++defs;
            }
        }
        // With a single definition, an entry that reset just the first would pass too.
        ASSERT_GT(defs, 1);

        auto* overlays = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Overlays"));
        ASSERT_NE(nullptr, overlays);
        FindEntry(*overlays, u"Reset Entity Create Counts")->Execute(true);
        for (int i = 0; i < g_EntitySystem->GetManifestCount(); ++i)
        {
            const EntityDef* def = g_EntitySystem->GetManifest(i).def;
            // An entry without a definition counts as 0 and passes; the index is printed to tell
            // which definition kept its count.
            EXPECT_EQ(0, def != nullptr ? def->instanceCount : 0) << i;
        }
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuItemsTest, PlayStressTestSwitchesTheSoundSystemsStressTestOn)
    {
        // The start of the galaxy is not asserted here, since the entry acts on the global sound
        // system alone.
        ReportCapture capture;
        auto* sound = static_cast<DebugMenuPage*>(FindEntry(menu.GetRoot(), u"Sound"));
        ASSERT_NE(nullptr, sound);
        // The switch must be off beforehand, or finding it on later would not show that the entry
        // did it.
        ASSERT_FALSE(g_SoundSystem.IsStressTestOn());
        FindEntry(*sound, u"Play Stress Test")->Execute(true);
        EXPECT_TRUE(g_SoundSystem.IsStressTestOn());
        // The sound system is shared by the whole test program, so the stress test is turned off
        // again for whatever runs next.
        g_SoundSystem.SetStressTestOn(false);
        capture.ExpectNone();
    }
}
