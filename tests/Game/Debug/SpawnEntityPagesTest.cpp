// The spawn pages of the game debug menu over a small galaxy of real
// players (Host, Computer and Third in slots 0 to 2): the targets they
// offer, and what their entries make at the sub-selected entity.

#include "Engine/Debug/DebugMenuPage.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Debug/SpawnCannonShellDebugMenuItem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Answers with the galaxy the fixture puts in, and with null until then.
        struct SpawnGame final : DebugMenuGame
        {
            Galaxy* GetRunningGalaxy() const override { return world; }
            Galaxy* world = nullptr;
        };

        std::u16string MenuText(const DebugMenuItem2& item)
        {
            FixedString<256> text;
            item.GetMenuText(text);
            return text.Get();
        }

        // Compares the text an entry shows in the menu, and the first match wins. The reference is
        // good until the page is rebuilt. Text that matches nothing throws, so a renamed entry
        // ends the test at the lookup.
        DebugMenuItem2& EntryOf(DebugMenuPage& page, const std::u16string& text)
        {
            for (int i = 0; i < page.GetItemCount(); ++i)
            {
                if (MenuText(*page.GetItem(i)) == text)
                {
                    return *page.GetItem(i);
                }
            }
            throw std::logic_error("no such entry");
        }

        // The cast is unchecked: the text must name an entry that is itself a page, not one that
        // spawns something.
        DebugMenuPage& PageOf(DebugMenuPage& page, const std::u16string& text)
        {
            return static_cast<DebugMenuPage&>(EntryOf(page, text));
        }

        class SpawnEntityPagesTest : public ::testing::Test
        {
        protected:
            SpawnEntityPagesTest()
            {
                ReportCapture quiet;
                // Slots, races and planet types have to be filled in before Start, which makes the
                // galaxy from them. Slot 2 becomes the third player in the menu's order.
                PlayerSetupSlot& third = mini.players.GetSlot(2);
                third.status = PlayerSetupSlotStatus::AI;
                third.name = u"Third";
                third.actualRace = EntityDefName(u"RaceC");
                // This gives the first race its one frigate entry, which the frigate test looks
                // for.
                mini.races[0]->playerDef.entities.frigateInfo.notOnPage.Add(EntityDefName(u"FrigateA"));
                // The shell's definition name makes a planet here: no cannon shell.
                mini.AddPlanetType(SpawnCannonShellDebugMenuItem::SHELL_DEFINITION, false);
                // A constructor can't use the ASSERT macros, so the result is kept and each test
                // asserts it before touching the galaxy.
                started = mini.Start();
                game.world = &mini.World();
                m_Previous = DebugMenuGame::Install(&game);
                quiet.TakeAll();
            }

            ~SpawnEntityPagesTest() override
            {
                // The selection lets go of the galaxy's entities before they go.
                for (Entity* entity : mini.World().Entities())
                {
                    g_Selection.OnEntityReleased(entity);
                }
                // The selection is global too and would otherwise carry over into the next test.
                g_Selection.SelectOnly(nullptr);
                // Done in the body, while the fixture's own game still exists; members are
                // destroyed after it.
                DebugMenuGame::Install(m_Previous);
            }

            // "Spawn Entity", opened (so rebuilt).
            DebugMenuPage& OpenRoot()
            {
                // Executing the page rebuilds its targets, so pages and entries taken from an
                // earlier call must not be used after this one. Take what a test needs from a
                // single call.
                DebugMenuPage& root = PageOf(PageOf(menu.GetRoot(), u"Change Galaxy"), u"Spawn Entity");
                root.Execute(true);
                return root;
            }

            // Picks the chat lines out of the world's notices, so "chat Failed to spawn cannon
            // shell." comes back as "Failed to spawn cannon shell." Nothing is cleared, so the
            // result covers everything said since the galaxy was made.
            std::vector<std::string> Chat()
            {
                std::vector<std::string> lines;
                for (const std::string& notice : mini.World().planetNotices)
                {
                    // Searching backwards from position 0 can match only at the very start, which
                    // makes this a prefix test. The 5 below is the length of that prefix with its
                    // space.
                    if (notice.rfind("chat ", 0) == 0)
                    {
                        lines.push_back(notice.substr(5));
                    }
                }
                return lines;
            }

            MiniGalaxy mini;
            bool started = false;
            SpawnGame game;
            // The menu's own game only says whether the game is networked.
            GalaxyGame localGame;
            // Built from localGame, so it has to be declared after it.
            GameDebugMenu menu{localGame};

        private:
            DebugMenuGame* m_Previous = nullptr;
        };
    }

    TEST_F(SpawnEntityPagesTest, TheRootOffersTheActiveARandomAndEachPlayerInTheGameInOrder)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        DebugMenuPage& root = OpenRoot();
        // The computer player took a name of its race.
        const std::vector<std::u16string> expected = {u"Active Player", u"Random Player", u"Host",
                                                      mini.Player(1).GetName().Get(), u"Third"};
        std::vector<std::u16string> targets;
        for (int i = 0; i < root.GetItemCount(); ++i)
        {
            targets.push_back(MenuText(*root.GetItem(i)));
        }
        EXPECT_EQ(expected, targets);
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < root.GetItemCount(); ++i)
        {
            SCOPED_TRACE(i);
            const Color color = root.GetItem(i)->GetColor();
            // The first two entries belong to no fixed player and are white. Players start at
            // entry 2, so entry 2 (Host) takes colour 0 and entry 4 (Third) takes colour 2. Alpha
            // is left out of the comparison.
            const Color wanted = i < 2 ? white : g_HUDColor.GetPlayerColor(i - 2, 1.0f);
            EXPECT_EQ(wanted.r, color.r);
            EXPECT_EQ(wanted.g, color.g);
            EXPECT_EQ(wanted.b, color.b);
        }

        DebugMenuPage& host = PageOf(root, u"Host");
        FixedString<256> title;
        host.GetTitleText(title);
        EXPECT_EQ(u"Host - Select Entity Type", std::u16string(title.Get()));
        std::vector<std::u16string> kinds;
        for (int i = 0; i < host.GetItemCount(); ++i)
        {
            kinds.push_back(MenuText(*host.GetItem(i)));
        }
        // The order matters beyond this test: the frigate test reaches CapitalShip, Frigate and
        // Cannon Shell by their positions 0, 1 and 3.
        EXPECT_EQ((std::vector<std::u16string>{u"CapitalShip", u"Frigate", u"Planet Bonus", u"Cannon Shell",
                                                u"Spawn All Debris"}),
                  kinds);
        auto& frigates = static_cast<DebugMenuPage&>(*host.GetItem(1));
        frigates.GetTitleText(title);
        EXPECT_EQ(u"Host:Frigate - Select Race", std::u16string(title.Get()));
        EXPECT_EQ(3, frigates.GetItemCount());

        // Reopening builds the targets anew: the page opened before is gone.
        DebugMenuPage& again = OpenRoot();
        // Still 5 and not 10, so the old targets are removed before new ones are added. The host
        // and frigates references above are dead from here on.
        EXPECT_EQ(5, again.GetItemCount());
        capture.TakeAll();
    }

    TEST_F(SpawnEntityPagesTest, AFrigateSpawnsAtTheSelectedBodyAndRevealsItWithoutASelectionTheChatSaysSo)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Makes Host the local player. The orbit body info read further down is then that of the
        // same player the frigate is spawned for.
        mini.World().localPlayerIndex = 0;
        DebugMenuPage& host = PageOf(OpenRoot(), u"Host");
        // Position 1 is Frigate and its first entry is the first race, whose list holds just the
        // frigate added by the fixture.
        auto& raceA = static_cast<DebugMenuPage&>(*static_cast<DebugMenuPage*>(host.GetItem(1))->GetItem(0));
        ASSERT_EQ(1, raceA.GetItemCount());
        DebugMenuItem2& frigate = *raceA.GetItem(0);
        EXPECT_EQ(u"FrigateA", MenuText(frigate));

        g_Selection.SelectOnly(nullptr);
        frigate.Execute(true);
        auto& capitals = static_cast<DebugMenuPage&>(*static_cast<DebugMenuPage*>(host.GetItem(0))->GetItem(0));
        // A race without capital ships still gets its page, only an empty one, so there is no
        // entry to run here.
        EXPECT_EQ(0, capitals.GetItemCount());
        // With nothing selected the shell fails as well. Its message doesn't name the missing
        // selection, while the frigate's does.
        host.GetItem(3)->Execute(true);
        EXPECT_EQ((std::vector<std::string>{"Need orbit body selected to spawn Frigate.", "Failed to spawn cannon shell."}),
                  Chat());

        Entity& body = mini.Planet(u"East2");
        PlayerOrbitBodyInfo* knowledge = body.GetIOrbitBodyPtr()->GetLocalPlayerOrbitBodyInfo();
        ASSERT_NE(nullptr, knowledge);
        // Cleared first, so that finding the body explored at the end can only be the work of the
        // spawn.
        knowledge->SetExplored(false);
        g_Selection.SelectOnly(&body);
        // The entries act on the sub-selected entity, so this precondition is checked before one
        // is run.
        ASSERT_EQ(&body, g_Selection.GetSubSelectedEntity());
        // Compared as a difference, because the player may own frigates from the start of the
        // game.
        const int frigatesBefore = mini.Player(0).GetOwnedFrigates().Size();
        frigate.Execute(true);
        EXPECT_EQ(frigatesBefore + 1, mini.Player(0).GetOwnedFrigates().Size());
        EXPECT_TRUE(knowledge->IsExplored());
        capture.TakeAll();
    }

    TEST_F(SpawnEntityPagesTest, APlanetBonusNeedsASelectedPlanet)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        // Active Player is one of the two targets that name no fixed player, and it offers the
        // same kind of page as a named one.
        DebugMenuPage& bonuses = PageOf(PageOf(OpenRoot(), u"Active Player"), u"Planet Bonus");
        ASSERT_EQ(4, bonuses.GetItemCount());
        DebugMenuItem2& metal = EntryOf(bonuses, u"BonusMetal");

        g_Selection.SelectOnly(nullptr);
        metal.Execute(true);
        EXPECT_EQ(std::vector<std::string>{"Need planet selected to add planet bonus."}, Chat());

        Entity& planet = mini.Planet(u"West2");
        g_Selection.SelectOnly(&planet);
        // The planet may already carry bonuses, so only the increase by one is checked.
        const int before = planet.GetIPlanetPtr()->GetPlanetBonuses()->GetBonuses().Size();
        metal.Execute(true);
        EXPECT_EQ(before + 1, planet.GetIPlanetPtr()->GetPlanetBonuses()->GetBonuses().Size());
        capture.TakeAll();
    }

    // A definition of the shell's name that makes something else is never
    // made, so nothing of it stays in the galaxy after the next flushes.
    TEST_F(SpawnEntityPagesTest, ACannonShellThatIsNoShellLeavesNothingBehind)
    {
        ASSERT_TRUE(started);
        ReportCapture capture;
        DebugMenuItem2& shell = EntryOf(PageOf(OpenRoot(), u"Host"), u"Cannon Shell");
        // A selection is made here because the shell also fails without one, with the same
        // message. This way the failure comes from the definition.
        g_Selection.SelectOnly(&mini.Planet(u"West0"));
        g_Selection.AddEntity(&mini.Planet(u"East0"));
        // The definition makes a planet in this galaxy, so anything left behind would show up as
        // one planet more.
        const int planetsBefore = mini.World().GetPlanetEntities()->Size();
        shell.Execute(true);
        EXPECT_EQ(std::vector<std::string>{"Failed to spawn cannon shell."}, Chat());
        EXPECT_EQ(0, mini.World().GetCreatedEntityCount());
        // Entities are created and released in two delayed steps. Both are run before counting, so
        // something still waiting in either can't go unnoticed.
        mini.World().FlushCreatedEntities();
        mini.World().ProcessReleases();
        EXPECT_EQ(planetsBefore, mini.World().GetPlanetEntities()->Size());
        capture.ExpectNone();
    }
}
