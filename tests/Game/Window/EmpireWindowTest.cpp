// The empire window in the program's HUD (the HUD driver) over a world of
// the game's own classes: which entities its tree lists and where, its
// stacks and rows, scrolling, the cursor, the menus and the pins.

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EmpireWindowOptionsWindow.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Sound/SoundPauseState.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Game/Entity/Types/SpaceMine.h"
#include "Game/Entity/Types/SpaceMineDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"

#include "Game/Entity/Types/RealUnitRecords.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Index = Settings::Index;

        // Rows of 24 pixels and 10 scroll units; child rows of at most four
        // icons after the node; the options strip 28 pixels high.
        void SetGeometry(EmpireWindowDef& def)
        {
            // The test geometry uses small round numbers so that expected rows, columns and pixels
            // can be worked out by hand. The tests below repeat several of these numbers as
            // literals, such as 24, 28 and 32, so a change here must be carried through to them.
            def.width = 220;
            // The limit counts icons after the node, which itself takes column 0. A continued row
            // has no node and so fits one more icon: four ships in the first row of a group, five
            // in each row after it.
            def.maxRowIconCount = 4;
            def.rowHeight = 24;
            def.itemOffsetFromTop = 0;
            // The scroll bar counts in these units, not in pixels. Eleven rows give a maximum of
            // 110 and a view of five rows a page of 50, whatever the row height is.
            def.rowScrollBarUnitHeight = 10;
            def.scrollBarOffsetFromLeft = 2;
            def.scrollBarOffsetFromTop = 28;
            def.scrollBarWidth = 14;
            def.toggleButtonIndent = 18;
            def.parentIconIndent = 32;
            // Column c starts at 32 + c * (20 + 4), the indent plus icon width and gap: column 0
            // at x 32, column 1 at x 56.
            def.childIconIndent = 32;
            def.iconIconSpacing = 4;
            // An icon of 20 in a row of 24 is centred, leaving 2 pixels above and below; the icon
            // check in the nine-children test counts on this.
            def.iconSize = Point(20, 20);
            def.toggleButtonSize = Point(12, 12);
            def.textSize = Point(140, 16);
        }

        // A pause state the test sets by hand: pauseCount 0 means the game runs, and a positive
        // count stands for a single-player pause. The connection and multiplayer answers are fixed
        // at false, so that count is the one thing that can pause the game.
        class ScriptedPause final : public SoundPauseState
        {
        public:
            bool IsGameClientDisconnected() const override { return false; }
            bool IsMultiplayerPaused() const override { return false; }
            int GetSinglePlayerPauseCount() const override { return pauseCount; }
            int pauseCount = 0;
        };

        // Two players of one race; player 0 is this machine's. A star holds
        // the planet "PlanetA", which player 0 owns; scouts, colony ships,
        // capital ships and fleets are made by the tests.
        class EmpireWindowTest : public ::testing::Test
        {
        protected:
            // Builds the world from the bottom up, and the order matters: entity types are
            // registered before definitions are added to them, definitions exist before entities
            // are created by name, and the HUD driver comes once there is a world with a local
            // player. The settings named here are those that the fixture and its tests write; a
            // test that writes another one must add it to the list.
            EmpireWindowTest()
                : settings({Index::AutoPinCapitalShips, Index::AutoPinFrigates, Index::IsEmpireWindowStacked, Index::MaxEmpireWindowStackSize,
                            Index::ShowEmpireWindowFleets, Index::AlwaysShowEmpireWindowFleets,
                            Index::ShowEmpireWindowEnemies, Index::ShowEmpireWindowAllies, Index::ShowNames})
            {
                RecordDefinitions& records = game.Records();
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Star, StarDef>(EntityType::Star);
                records.Register<Fleet, FleetDef>(EntityType::Fleet);
                records.Register<EmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
                records.Register<SpaceMine, SpaceMineDef>(EntityType::SpaceMine);
                SpaceMineDef& mine = records.Add<SpaceMineDef>(EntityType::SpaceMine, u"MineA");
                mine.maxHullPoints = 20.0f;
                mine.maxShieldPoints = 5.0f;
                records.Add<StarDef>(EntityType::Star, u"StarA");
                records.Add<PlanetDef>(EntityType::Planet, u"PlanetA").planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
                // Two planet types with two stages on one upgrade path each:
                // the home path, which the finder of upgrades ignores, and
                // the civilian one.
                for (const auto& [name, path] : {std::pair{u"PlanetHome", PlanetUpgradePathType::Home},
                                                 std::pair{u"PlanetCivil", PlanetUpgradePathType::CivilianModules}})
                {
                    PlanetDef& type = records.Add<PlanetDef>(EntityType::Planet, name);
                    type.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                    PlanetUpgradePathDef& stages = type.planetDef.planetUpgradeDef.GetPath(path);
                    stages.stages.AddEmpty() = PlanetUpgradePathStageDef(path);
                    stages.stages.AddEmpty() = PlanetUpgradePathStageDef(path);
                    // The civilian type alone gets module slots, two at its first stage. The home
                    // type stays without any, so the slot finder has an owned planet to pass over
                    // as well as one to find.
                    if (path == PlanetUpgradePathType::CivilianModules)
                    {
                        stages.stages[0].maxModuleSlotCount[PlanetUpgradeModuleSlotType::Civilian] = 2.0f;
                    }
                }
                records.Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
                AddPlainFrigate(records, u"FrigateScout", FrigateRoleType::Scout);
                AddPlainFrigate(records, u"FrigateColony", FrigateRoleType::Colony);
                AddPlainFrigate(records, u"FrigateCargo", FrigateRoleType::Cargo).cargoShipDef.cargoType =
                    CargoType::TradeCredits;
                AddPlainFrigate(records, u"FrigateGunship", FrigateRoleType::Heavy);
                CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                // Makes players 0 and 1. Everything created below, and each owner index given to
                // Ship, relies on both being there.
                game.Start(2);
                World().localPlayerIndex = 0;
                // With full visibility on, the ships of player 1 are listed without anything of
                // player 0 having to detect them. The test about undetected pins turns it off
                // again for itself.
                World().isFullVisibilityEnabled = true;
                star = &World().Create<Star>(u"StarA");
                planet = &World().Create<Planet>(u"PlanetA");
                planet->SetParent(star);
                planet->SetPlayerIndex(0, 0);
                driver = std::make_unique<HUDDriver>(1024, 768);
                // The window belongs to the HUD, and the fixture merely borrows it. Its definition
                // can therefore carry values over from an earlier test, such as the zero heights
                // of the scrolling test, and is given its geometry anew for each one.
                window = g_HUD.GetEmpireWindow();
                SetGeometry(window->GetDef());
                // Passes changes of the selection on to the HUD. The destructor takes the listener
                // out again once it has emptied the selection.
                g_Selection.SetListeners(nullptr, &g_HUD.GetSelectionListener());
                // The HUD in place before is kept, to be put back by the destructor. Until then
                // user actions run by a test, such as the pin toggle or expand all, reach the HUD
                // whose window is checked here.
                previousHUD = &g_UserActionSystem.GetHUD();
                g_UserActionSystem.SetHUD(&g_HUD);
                // Stacking starts switched off, so a test that doesn't turn it on can count one
                // icon for each ship. The limit of 10 then holds for those that turn it on without
                // setting a limit of their own.
                g_Settings.SetBool(Index::IsEmpireWindowStacked, false);
                g_Settings.SetInt(Index::MaxEmpireWindowStackSize, 10);
                g_Settings.SetBool(Index::ShowEmpireWindowFleets, true);
                g_Settings.SetBool(Index::AlwaysShowEmpireWindowFleets, false);
                g_Settings.SetBool(Index::ShowEmpireWindowEnemies, true);
                g_Settings.SetBool(Index::ShowNames, false);
                // Drops whatever was reported while the fixture was set up, so that ExpectNone in
                // a test judges just what the test itself caused.
                capture.TakeAll();
            }

            // Clears every global that still points at entities of this world while those entities
            // exist: the selection first, then the pins and the window's tree. The game member is
            // destroyed after this body has run, so by then these globals have let go of its
            // entities.
            ~EmpireWindowTest() override
            {
                g_Selection.SelectOnly(nullptr);
                // Emptying the selection leaves the last sub-selected entity remembered apart from
                // it. Reporting that entity as released makes the selection forget it before the
                // world is destroyed.
                g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
                g_Selection.SetListeners(nullptr, nullptr);
                g_UserActionSystem.SetHUD(previousHUD);
                g_HUD.RemoveAllPinned();
                window->Reset();
                driver.reset();
                // The pause test hands the sound system an object that lives on the test's own
                // stack. Null here keeps that pointer from being carried into the next test.
                g_SoundSystem.SetPauseState(nullptr);
            }

            TestWorld& World() { return game.World(); }

            // A ship of the definition, owned and orbiting the planet.
            template <class Class = Frigate>
            Class& Ship(const char16_t* name = u"FrigateScout", int owner = 0)
            {
                // The class must fit the type that the name was registered under, as in
                // Ship<CapitalShip>(u"CapitalA"). The world keeps the ship and the caller gets a
                // reference. The owner is set before the parent, so the ship already has its
                // player when it joins the planet.
                Class& ship = World().Create<Class>(name);
                ship.SetPlayerIndex(owner, 0);
                ship.SetParent(planet);
                return ship;
            }

            // An entity can be listed in more than one place and has an info for each. For a ship,
            // index 0 is its entry under the body it orbits and index 1 its entry under its fleet,
            // each with a row, a column and an icon of its own.
            const EmpireWindowInfo& Info(const Entity& entity, int index = 0)
            {
                return entity.GetIEmpireWindowPtr()->GetInfo(index);
            }
            // Layout indices and values are left from the last rebuild that listed the entity.
            // They tell something about the present tree after a rebuild in which the entity took
            // part.
            int RowOf(const Entity& entity, int index = 0) { return Info(entity, index).layoutIndices[0]; }
            int ColumnOf(const Entity& entity, int index = 0) { return Info(entity, index).layoutIndices[1]; }
            Rectangle IconOf(const Entity& entity, int index = 0)
            {
                // The second group of layout values holds the icon's edges in the order left, top,
                // right, bottom.
                const int32_t* v = Info(entity, index).layoutValues[1];
                return Rectangle(v[0], v[1], v[2], v[3]);
            }
            // The children of the entry, node entities included, in row order.
            std::vector<const Entity*> Children(const Entity& entry)
            {
                // Copied into a plain vector so that gtest can compare it with an expected list
                // and print both when they differ.
                std::vector<const Entity*> out;
                for (const Entity* child : Info(entry).children)
                {
                    out.push_back(child);
                }
                return out;
            }
            std::vector<const Entity*> TopLevel()
            {
                std::vector<const Entity*> out;
                for (const Entity* entity : window->GetTopLevelEntities())
                {
                    out.push_back(entity);
                }
                return out;
            }
            // The entities the children list shows with icons of their own (no nodes).
            std::vector<const Entity*> Heads(const Entity& entry)
            {
                std::vector<const Entity*> out;
                for (const Entity* child : Info(entry).children)
                {
                    // Group nodes are told from ships by their node interface. A ship hidden in a
                    // stack isn't among the children at all, just in its node's m_entities, so the
                    // number of heads is the number of ship icons shown.
                    if (child->GetIEmpireWindowNodePtr() == nullptr)
                    {
                        out.push_back(child);
                    }
                }
                return out;
            }

            // Members are built from the top down and destroyed from the bottom up. The capture
            // therefore exists before the game starts and outlasts it, and the settings are taken
            // over before the constructor's body writes to them.
            ReportCapture capture;
            ScopedSettings settings;
            TestPlayerGame game;
            Star* star = nullptr;
            Planet* planet = nullptr;
            std::unique_ptr<HUDDriver> driver;
            EmpireWindow* window = nullptr;
            UserActionHUD* previousHUD = nullptr;
        };
    }

    // One ship takes part in two entries at once, under its planet and under its fleet, and each
    // entry has to be filled and laid out independently of the other.
    TEST_F(EmpireWindowTest, ASelectedShipListsItsPlanetAndItsFleetWithTheShipUnderBoth)
    {
        Frigate& scout = Ship();
        Frigate& other = Ship();
        CapitalShip& capital = Ship<CapitalShip>(u"CapitalA");
        Fleet& fleet = World().Create<Fleet>(u"Fleet");
        EntityList members;
        members.PushBack(&scout);
        members.PushBack(&other);
        fleet.SetShips(&scout, members);
        // A new fleet starts collapsed; a click has expanded it.
        EXPECT_FALSE(Info(fleet).areChildrenVisible);
        // Without this the fleet would be a single collapsed row: its members would get no row of
        // their own, and the row numbers below would not hold.
        fleet.GetIEmpireWindowPtr()->GetInfo(0).areChildrenVisible = true;
        // Selecting the ship is what brings both entries into the tree. Neither the planet nor the
        // fleet is selected or pinned here.
        g_Selection.SelectOnly(&scout);
        capture.TakeAll();

        window->Rebuild();
        // Fleets sort first; the planet follows.
        EXPECT_EQ((std::vector<const Entity*>{&fleet, planet}), TopLevel());
        // A rebuild raises the window's stamp and writes it into each info it lists. An info whose
        // generation equals the stamp is thus part of the present tree, and one with a lower value
        // is left from an earlier one.
        EXPECT_EQ(window->GetRefreshStamp(), Info(scout, 0).generation);
        EXPECT_EQ(window->GetRefreshStamp(), Info(scout, 1).generation);
        EXPECT_EQ(&fleet, window->FindEntityEntry(scout, 1));
        EXPECT_EQ(planet, window->FindEntityEntry(scout, 0));
        // The capital ship and the frigates list in category 0, under one node.
        const std::vector<const Entity*> planetHeads = Heads(*planet);
        // The two scouts and the capital ship, each with an icon of its own because stacking is
        // off. The four children below are these three and the node in front of them.
        EXPECT_EQ(3u, planetHeads.size());
        EXPECT_EQ(4u, Children(*planet).size());
        EXPECT_EQ(capital.GetIEmpireWindowPtr()->GetEmpireWindowCategory(), 0);
        EXPECT_TRUE(planet->GetIEmpireWindowPtr()->HasStatusOverlay());
        // Row 0 the fleet, its members on row 1, the empty row 2; the planet on row 3.
        EXPECT_EQ(0, RowOf(fleet));
        EXPECT_EQ(1, RowOf(scout, 1));
        EXPECT_EQ(3, RowOf(*planet));
        EXPECT_EQ(4, RowOf(scout, 0));
        // Row 4 holds the planet's node and its three ships, and row 5 is the empty row that
        // closes the entry: three rows for the fleet and three for the planet.
        EXPECT_EQ(6, window->GetRowCount());

        // Without the fleet setting the fleet is not added for its member.
        g_Settings.SetBool(Index::ShowEmpireWindowFleets, false);
        window->Rebuild();
        EXPECT_EQ((std::vector<const Entity*>{planet}), TopLevel());
        // The scout's fleet entry isn't cleared when it drops out of the tree. It keeps the old
        // generation while the window's stamp has moved on, and that difference is what marks it
        // as stale.
        EXPECT_NE(window->GetRefreshStamp(), Info(scout, 1).generation);
        capture.ExpectNone();
    }

    // A ship in a star's well lists the star with the ship under it; the
    // planets that orbit the star are entries of their own, never children
    // grouped beside the ship (a planet has no group to sort into).
    TEST_F(EmpireWindowTest, AStarListsTheShipsInItsWellButNotThePlanetsOrbitingIt)
    {
        // Made by hand and not through Ship, which would put it in orbit of the planet. Here the
        // star itself has to be the ship's parent.
        Frigate& scout = World().Create<Frigate>(u"FrigateScout");
        scout.SetPlayerIndex(0, 0);
        scout.SetParent(star);
        g_Selection.SelectOnly(&scout);
        capture.TakeAll();

        window->Rebuild();
        const std::vector<const Entity*> top = TopLevel();
        // Asks just that the star is listed, not in which place or beside what. The next check is
        // strict: the fixture's planet has the star as its parent too, and must not show up among
        // the star's children.
        EXPECT_NE(std::find(top.begin(), top.end(), star), top.end());
        EXPECT_EQ((std::vector<const Entity*>{&scout}), Heads(*star));
        EXPECT_EQ(star, window->FindEntityEntry(scout, 0));
        capture.ExpectNone();
    }

    // Each rebuild adds one to the refresh stamp, which starts at -1, so the stamp counts the
    // rebuilds made and shows whether a call to UpdateIfNeeded did any work.
    TEST_F(EmpireWindowTest, TheTreeIsRebuiltOncePerTickOnEveryCallWhilePausedAndNeverWithoutALocalPlayer)
    {
        Frigate& scout = Ship();
        g_Selection.SelectOnly(&scout);
        ScriptedPause pause;
        g_SoundSystem.SetPauseState(&pause);
        // Sets tick 5 by hand. The window compares the present tick with that of its last refresh,
        // so time stands still for it until the test moves the tick.
        g_TimeSystem.SetGameTime(5, 0.05);

        World().localPlayerIndex = -1;
        window->UpdateIfNeeded();
        EXPECT_EQ(-1, window->GetRefreshStamp());

        World().localPlayerIndex = 0;
        // The first call finds a tick it hasn't refreshed for and rebuilds, taking the stamp from
        // -1 to 0. The second finds tick 5 already done and leaves the stamp alone.
        window->UpdateIfNeeded();
        window->UpdateIfNeeded();
        EXPECT_EQ(0, window->GetRefreshStamp());
        EXPECT_EQ(5, window->GetLastRefreshTick());
        // A request forces a rebuild within the same tick, giving stamp 1, and is used up by it.
        // Were it to stay set, every later call would rebuild.
        window->RequestRefresh(false);
        window->UpdateIfNeeded();
        EXPECT_EQ(1, window->GetRefreshStamp());
        EXPECT_FALSE(window->IsRefreshRequested());
        g_TimeSystem.SetGameTime(6, 0.06);
        window->UpdateIfNeeded();
        EXPECT_EQ(2, window->GetRefreshStamp());
        // Game time doesn't advance during a pause, so the tick can't tell the window when to
        // refresh. It rebuilds on each call instead: two calls on tick 6 take the stamp from 2 to
        // 4.
        pause.pauseCount = 1;
        window->UpdateIfNeeded();
        window->UpdateIfNeeded();
        EXPECT_EQ(4, window->GetRefreshStamp());

        // A request to collapse or expand shows one rebuild later.
        window->RequestCollapseAll();
        // The first rebuild after the request still lists the children from the old state; the
        // second is the first to read the changed one. Code that looks at the tree after a single
        // rebuild sees it as it was before the request.
        window->Rebuild();
        EXPECT_FALSE(Heads(*planet).empty());
        window->Rebuild();
        EXPECT_TRUE(Heads(*planet).empty());
        EXPECT_FALSE(Info(*planet).areChildrenVisible);
        // Expanding goes through the user action system, and so through the HUD set in the
        // fixture, where collapsing was asked of the window directly. Both take effect with the
        // same delay of one rebuild.
        g_UserActionSystem.ExecuteUserAction(UserInputID::ActionExpandAllEmpireWindowNodes, false);
        window->Rebuild();
        EXPECT_TRUE(Heads(*planet).empty());
        window->Rebuild();
        EXPECT_EQ((std::vector<const Entity*>{&scout}), Heads(*planet));
        // Only the time system's notes of the ticks set here, and the
        // action's button sound, which the test set has not.
        for (const std::u16string& text : capture.TakeTexts())
        {
            EXPECT_TRUE(text.find(u"GameTime Set") != std::u16string::npos ||
                        text.find(u"BUTTONPRESS") != std::u16string::npos)
                << Narrow(text);
        }
    }

    TEST_F(EmpireWindowTest, StacksHoldTheirLimitLeadersStayAloneAndTheSubSelectedShipHeadsItsStack)
    {
        std::vector<Frigate*> scouts;
        for (int i = 0; i < 3; ++i)
        {
            scouts.push_back(&Ship());
        }
        // With the planet selected it has an entry, and no scout is sub-selected, so nothing but
        // the limit decides how the three equal ships are stacked.
        g_Selection.SelectOnly(planet);
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        struct Case
        {
            int limit;
            size_t heads;
        };
        // Three ships need three divided by the limit, rounded up, stacks: limit 1 gives 3 heads,
        // limit 2 a pair and a single ship, and limit 10 one stack of all three.
        for (const Case c : {Case{1, 3}, Case{2, 2}, Case{10, 1}})
        {
            g_Settings.SetInt(Index::MaxEmpireWindowStackSize, c.limit);
            window->Rebuild();
            EXPECT_EQ(c.heads, Heads(*planet).size()) << "limit " << c.limit;
        }
        // The node's list holds the stacked ships too.
        const Entity* node = Children(*planet).front();
        ASSERT_NE(nullptr, node->GetIEmpireWindowNodePtr());
        EXPECT_EQ(3, node->GetIEmpireWindowNodePtr()->m_entities.Size());
        EXPECT_EQ(1, window->GetNodeCount());

        // A fleet's leader neither heads nor joins a stack.
        Fleet& fleet = World().Create<Fleet>(u"Fleet");
        EntityList led;
        led.PushBack(scouts[1]);
        fleet.SetShips(scouts[1], led);
        g_Settings.SetBool(Index::ShowEmpireWindowFleets, false);
        window->Rebuild();
        // The leader stands alone with its own icon, and the two ships left, scouts 0 and 2, share
        // one stack: 1 + 1 = 2 heads.
        EXPECT_EQ(2u, Heads(*planet).size());
        EXPECT_FALSE(window->IsShownStacked(*scouts[1]));

        // The sub-selected ship heads its stack, and cycling the sub-selection
        // passes by the ships the stack hides.
        g_Selection.SelectOnly(scouts[2]);
        g_Selection.AddEntity(scouts[0]);
        window->Rebuild();
        EXPECT_EQ(g_Selection.GetSubSelectedEntity(), scouts[2]);
        EXPECT_FALSE(window->IsShownStacked(*scouts[2]));
        EXPECT_TRUE(window->IsShownStacked(*scouts[0]));
        // The selection holds scouts 2 and 0, but scout 0 is hidden in the stack. Cycling skips it
        // and comes round to scout 2 again.
        g_Selection.CycleSubSelection(true);
        EXPECT_EQ(scouts[2], g_Selection.GetSubSelectedEntity());

        // Stacking off: every ship has its icon, but mines still stack, in
        // a group (category 1) of their own.
        g_Settings.SetBool(Index::IsEmpireWindowStacked, false);
        SpaceMine& mineA = Ship<SpaceMine>(u"MineA");
        SpaceMine& mineB = Ship<SpaceMine>(u"MineA");
        window->Rebuild();
        // Three scouts with an icon each and one head for the two mines. The check after it asks
        // that exactly one of the mines is stacked, without fixing which of them becomes the head.
        EXPECT_EQ(4u, Heads(*planet).size());
        EXPECT_NE(window->IsShownStacked(mineA), window->IsShownStacked(mineB));
        EXPECT_EQ(2, window->GetNodeCount());
        capture.ExpectNone();
    }

    TEST_F(EmpireWindowTest, NineChildrenTakeTheNodeRowAContinuedRowAndAnOwnerChangeStartsAGroup)
    {
        std::vector<Frigate*> ships;
        for (int i = 0; i < 9; ++i)
        {
            ships.push_back(&Ship());
        }
        g_Selection.SelectOnly(planet);
        window->Rebuild();
        // The entry, the node with children 1 to 4, children 5 to 9, the empty row.
        EXPECT_EQ(4, window->GetRowCount());
        const std::vector<const Entity*> heads = Heads(*planet);
        ASSERT_EQ(9u, heads.size());
        // Walks the heads in row order. Heads 0 to 3 sit on row 1 in columns 1 to 4, since the
        // node has column 0; heads 4 to 8 sit on row 2 in columns 0 to 4.
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(i < 4 ? 1 : 2, RowOf(*heads[size_t(i)])) << i;
            EXPECT_EQ(i < 4 ? i + 1 : i - 4, ColumnOf(*heads[size_t(i)])) << i;
        }
        const Entity* node = Children(*planet).front();
        EXPECT_EQ(1, RowOf(*node));
        EXPECT_EQ(0, ColumnOf(*node));
        // Icons: column c at the child indent plus c icon widths and gaps.
        const int top = window->GetRowTop(2);
        // Head 5 is the second icon of row 2 and so in column 1: its left edge is 32 + 1 * 24 = 56
        // and its right edge 76.
        EXPECT_EQ(Rectangle(32 + 24, top + 2, 32 + 24 + 20, top + 22), IconOf(*heads[5]));

        // Another player's ship starts a group of its own, behind a node of its own.
        Frigate& enemy = Ship(u"FrigateScout", 1);
        window->Rebuild();
        EXPECT_EQ(2, window->GetNodeCount());
        EXPECT_EQ(3, RowOf(enemy));
        EXPECT_EQ(1, ColumnOf(enemy));
        EXPECT_EQ(5, window->GetRowCount());
        // Hidden while enemies are not shown.
        g_Settings.SetBool(Index::ShowEmpireWindowEnemies, false);
        window->Rebuild();
        EXPECT_EQ(9u, Heads(*planet).size());
        capture.ExpectNone();
    }

    TEST_F(EmpireWindowTest, ScrollingBringsALowShipToTheBottomAndTheWheelScrollsOnlyOverTheContent)
    {
        // Forty ships under the planet in a window five rows high.
        std::vector<Frigate*> ships;
        for (int i = 0; i < 40; ++i)
        {
            ships.push_back(&Ship());
        }
        g_Selection.SelectOnly(planet);
        // The options strip takes the top 28 pixels, which leaves 120 for the content: five rows
        // of 24.
        window->SetArea(Rectangle(0, 0, 1024, 28 + 5 * 24));
        window->Rebuild();
        ScrollBar& bar = window->GetScrollBar();
        // Rows: entry, 1 node row + 7 continued rows of five (4 + 36 = 40), empty.
        EXPECT_EQ(11, window->GetRowCount());
        EXPECT_EQ(110, bar.maximum);
        EXPECT_EQ(50, bar.pageSize);
        EXPECT_TRUE(bar.isVisible);
        EXPECT_EQ(0, bar.position);

        // A visible entry is left alone.
        window->ScrollToEntity(*ships[0]);
        EXPECT_EQ(0, bar.position);
        // The last ship's row (9) ends at the bottom of the view.
        const Entity* last = Heads(*planet).back();
        window->ScrollToEntity(*last);
        // Row 9 ends at (9 + 1) * 10 = 100 units, and a page is 50, so position 50 puts rows 5 to
        // 9 in view. Scrolling goes just far enough to show the row and doesn't carry on to the
        // end of the list.
        EXPECT_EQ(10 + 9 * 10 - 50, bar.position);

        // The wheel: inside the content it scrolls by the unit per step (up
        // is positive), outside it does nothing.
        window->UpdateIfNeeded();
        EXPECT_EQ(50, bar.position);
        // Head 20 is on row 5: four heads on row 1 leave sixteen before it, three full rows of
        // five and one more, so it is in column 1 of row 2 + 3. That is the first row in view at
        // position 50.
        const Rectangle icon = IconOf(*Heads(*planet)[20]);
        // One step up takes one row's unit from the position, 50 - 10 = 40. The two points after
        // it are right of the 220-pixel window and left of the content, and leave the wheel to
        // others by returning false.
        EXPECT_TRUE(window->OnScrollWheel(Point(icon.left + 1, icon.top + 1), 1.0f));
        EXPECT_EQ(40, bar.position);
        EXPECT_FALSE(window->OnScrollWheel(Point(900, 100), 1.0f));
        EXPECT_FALSE(window->OnScrollWheel(Point(1, icon.top + 1), 1.0f));
        EXPECT_EQ(40, bar.position);

        // Zero heights (no definition read) lay out nothing and scroll nowhere.
        window->GetDef().rowHeight = 0;
        window->Rebuild();
        EXPECT_EQ(0, bar.position);
        EXPECT_EQ(0, bar.maximum);
        EXPECT_FALSE(window->IsItemVisible(*planet, 0));
        window->GetDef().rowHeight = 24;
        window->GetDef().rowScrollBarUnitHeight = 0;
        window->Rebuild();
        window->ScrollToEntity(*last);
        EXPECT_EQ(0, bar.position);
        capture.ExpectNone();
    }

    TEST_F(EmpireWindowTest, ANodeClickSelectsItsGroupWithTheStackedShipsAndTheMenuStaysOpenAfterItsOwnClick)
    {
        std::vector<Frigate*> ships;
        for (int i = 0; i < 3; ++i)
        {
            ships.push_back(&Ship());
        }
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        g_Selection.SelectOnly(planet);
        window->RequestRefresh(false);
        // The click point is worked out from the node's icon, so the tree must be laid out first.
        // The request makes sure this frame rebuilds with stacking on.
        driver->Frame();
        const Entity* node = Children(*planet).front();
        const Rectangle nodeIcon = IconOf(*node);
        driver->Click(Point(nodeIcon.left + 2, nodeIcon.top + 2));
        EXPECT_EQ(3, g_Selection.GetSelectedEntities().Size());
        // The hub's click group of a stack head is the whole stack.
        EntityList group;
        // Clicks on the map and in this window can mean different groups, which is why the source
        // is passed along. From the empire window a head stands for all the ships behind it, here
        // three.
        g_UserInterface.GetClickGroup(const_cast<Entity*>(Heads(*planet).front()),
                                      UserInterface::PICK_SOURCE_EMPIRE_WINDOW, 0, group);
        EXPECT_EQ(3, group.Size());

        // The opening click's release keeps the menu open; a later click
        // elsewhere closes it. Each toggle tells the tutorial.
        World().tutorialEvents.clear();
        const Rectangle menuButton = window->GetOptionsWindow().GetToggleSelectionMenuButtonArea();
        driver->Click(Point(menuButton.left + 1, menuButton.top + 1));
        EXPECT_TRUE(window->IsSelectionWindowOpen());
        EXPECT_EQ(1u, World().tutorialEvents.size());
        // A frame passes between the opening click and the next one, and the menu has to stay open
        // through it until the click far from the menu arrives.
        driver->Frame();
        driver->Click(Point(900, 700));
        EXPECT_FALSE(window->IsSelectionWindowOpen());
        driver->Click(Point(menuButton.left + 1, menuButton.top + 1));
        driver->Click(Point(menuButton.left + 1, menuButton.top + 1));
        EXPECT_FALSE(window->IsSelectionWindowOpen());
        // The menu button was clicked three times, and each click is one event. The click
        // elsewhere closed the menu too but added none: 1 + 0 + 1 + 1 = 3.
        EXPECT_EQ(3u, World().tutorialEvents.size());
        EXPECT_EQ(std::to_string(GalaxyTutorialEventType::SearchWindowToggled) + "  -", World().tutorialEvents[0]);
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, FinderKindsAndHotKeyButtonsSelectAndCloseTheMenu)
    {
        Frigate& scout = Ship();
        Frigate& colony = Ship(u"FrigateColony");
        CapitalShip& capital = Ship<CapitalShip>(u"CapitalA");
        // A scout of the other player. The finder of owned scouts must leave it out and return
        // just the local player's.
        Ship(u"FrigateScout", 1);
        struct Case
        {
            int kind;
            std::vector<const Entity*> found;
        };
        // Every kind is expected to return exactly the ships listed. A kind with nothing to find,
        // and the plain numbers 10 and -1, must leave the list empty.
        for (const Case& c : {Case{EmpireWindowSelectionType::OwnedColonyShips, {&colony}},
                              Case{EmpireWindowSelectionType::OwnedScoutShips, {&scout}},
                              Case{EmpireWindowSelectionType::OwnedCapitalShips, {&capital}},
                              Case{EmpireWindowSelectionType::OwnedStarbases, {}}, Case{10, {}}, Case{-1, {}}})
        {
            EntityList out;
            g_HUD.GetEntitiesOfKind(c.kind, out);
            std::vector<const Entity*> got(out.begin(), out.end());
            EXPECT_EQ(c.found, got) << c.kind;
        }

        // A finder button empties the selection, selects its kind and closes the menu.
        g_Selection.SelectOnly(planet);
        window->ToggleSelectionWindow();
        EmpireWindowSelectionButton& finder =
            window->GetDef().selectionWindowDef.selectionButtons[EmpireWindowSelectionType::OwnedScoutShips];
        // The handler is called directly with the button itself as the sender, so no mouse
        // position or layout plays a part. Finder buttons are indexed by the kind they look for.
        finder.OnButtonPressed(&finder, 0);
        EXPECT_FALSE(window->IsSelectionWindowOpen());
        ASSERT_EQ(1, g_Selection.GetSelectedEntities().Size());
        EXPECT_EQ(&scout, g_Selection.GetSubSelectedEntity());
        // The hot-key button of an empty group hands the click selection an empty list.
        window->ToggleSelectionWindow();
        EmpireWindowHotKeyButton& hotKey = window->GetDef().selectionWindowDef.hotKeyButtons[3];
        hotKey.OnButtonPressed(&hotKey, 0);
        EXPECT_FALSE(window->IsSelectionWindowOpen());
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, PinsAreSavedOutsideSnapshotsMarkedAfterLoadingAndDroppedWithTheirEntity)
    {
        Frigate& scout = Ship();
        Frigate& other = Ship();
        // The pin button's left click pins the selection; twice unpins it.
        g_Selection.SelectOnly(&scout);
        g_UserActionSystem.ExecuteUserAction(UserInputID::ActionToggleIsPinned, false);
        EXPECT_TRUE(g_HUD.IsEntityPinned(scout));
        g_HUD.PinInEmpireWindow(other);
        // Pinning the same ship a second time must not add a second entry: the scout and the other
        // ship make two pins, not three.
        g_HUD.PinInEmpireWindow(other);
        EXPECT_EQ(2, window->GetPinnedEntities().Size());

        const std::string saved = WriteArchiveFile(g_HUD, u"hud", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, saved.find("pinnedEntities 2")) << saved;
        // Pins belong to this machine's player and are left out while local state isn't written.
        // The count is still there as 0, so the field keeps its place in the archive. The flag is
        // global and is set back at once because later writes here depend on it.
        g_IsWritingLocalState = false;
        const std::string snapshot = WriteArchiveFile(g_HUD, u"hud", ArchiveForm::Text, false);
        g_IsWritingLocalState = true;
        EXPECT_NE(std::string::npos, snapshot.find("pinnedEntities 0")) << snapshot;

        // A released entity is unpinned by the HUD.
        g_HUD.OnEntityReleased(other);
        EXPECT_FALSE(g_HUD.IsEntityPinned(other));
        EXPECT_EQ(1, window->GetPinnedEntities().Size());

        // A load: the saved IDs find their entities (one is gone), and the
        // HUD's post-load marks the pins; the lost one is dropped with a
        // report, never pinned as NULL.
        g_HUD.RemoveAllPinned();
        EXPECT_FALSE(g_HUD.IsEntityPinned(scout));
        capture.TakeAll();
        // Reading the archive gives IDs, which ResolveFixups turns into pointers by means of this
        // map; it must exist before the read and until the fixups are done. ID -1 stands for no
        // entity. The other ship is left out on purpose, so that its saved ID finds nothing.
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        g_EntityArchive.RegisterEntity(&scout, scout.GetEntityID());
        ReadArchiveFile(saved, g_HUD, u"hud", false);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        // The list is back, but the entities don't yet know that they are pinned. Marking follows
        // the resolving of IDs because it needs real pointers, and it removes the pin that found
        // no entity.
        g_HUD.MarkPinnedEntities();
        EXPECT_TRUE(g_HUD.IsEntityPinned(scout));
        EXPECT_FALSE(g_HUD.IsEntityPinned(other));
        ASSERT_EQ(1, window->GetPinnedEntities().Size());
        EXPECT_EQ(&scout, *window->GetPinnedEntities().begin());
        // The pin of the entity gone is reported once, by the resolution of
        // its ID; dropping it says nothing more.
        EXPECT_EQ(std::vector<std::u16string>{u"pInfo != 0"}, capture.TakeTexts());
        // The loaded game saves the same pins again.
        EXPECT_EQ(WriteArchiveFile(g_HUD, u"hud", ArchiveForm::Text, false),
                  WriteArchiveFile(g_HUD, u"hud", ArchiveForm::Text, false));

        // A new fleet starts collapsed; one formed from another fleet's
        // leader keeps that fleet's entry, expanded or not.
        Fleet& first = World().Create<Fleet>(u"Fleet");
        EntityList ships;
        ships.PushBack(&scout);
        first.SetShips(&scout, ships);
        EXPECT_FALSE(first.GetIEmpireWindowPtr()->GetInfo(0).areChildrenVisible);
        // Differs from the state a fleet starts with, so that finding it on the second fleet
        // proves it was taken over from the first.
        first.GetIEmpireWindowPtr()->GetInfo(0).areChildrenVisible = true;
        Fleet& second = World().Create<Fleet>(u"Fleet");
        second.SetShips(&scout, ships);
        EXPECT_TRUE(second.GetIEmpireWindowPtr()->GetInfo(0).areChildrenVisible);

        // The simulation's stop empties the tree.
        g_Selection.SelectOnly(&scout);
        window->Rebuild();
        EXPECT_FALSE(window->GetTopLevelEntities().IsEmpty());
        g_HUD.ResetEmpireWindow();
        // After the reset no list holds an entity and both counters are back at -1, the value from
        // before any refresh, so the next update builds the tree from nothing.
        EXPECT_TRUE(window->GetTopLevelEntities().IsEmpty());
        EXPECT_EQ(0, window->GetNodeCount());
        EXPECT_EQ(-1, window->GetRefreshStamp());
        EXPECT_EQ(-1, window->GetLastRefreshTick());
        capture.TakeAll();
    }

    // Checks what is painted by reading the painter's own log. The brushes therefore have to be
    // real ones with names, loaded from a set written for this test.
    TEST_F(EmpireWindowTest, ThePinnedMarksArePaintedLastAndOnlyWithTheCursorOnThePinButton)
    {
        WindowDataFolder data;
        data.AddTexture("Skin.dds");
        // The set is text that starts with a UTF-8 byte order mark and uses CR LF line ends. Its
        // brushCount has to match the number of brush blocks added by the loop: three names, count
        // 3.
        std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 3\r\n";
        for (const char* name : {"Expanded", "Collapsed", "Pinned"})
        {
            set += std::string("brush\r\n\tname \"") + name +
                   "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
        data.Folder().WriteBytes("Skin.brushes", set);
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        ASSERT_TRUE(brushes.AddBrushSet(data.Folder().Path("Skin.brushes").c_str()).Read());
        EmpireWindowDef& def = window->GetDef();
        def.toggleButtonIconOn = BrushRef(u"Expanded");
        def.toggleButtonIconOff = BrushRef(u"Collapsed");
        def.isPinnedIconOverlay = BrushRef(u"Pinned");

        Frigate& scout = Ship();
        g_HUD.SetEntityPinned(scout, true);
        g_Selection.SelectOnly(planet);
        // The brushes each paint draws, in order, from the painter's log.
        const auto paintedBrushes = [&](const Point& cursor) {
            // The log is opened for writing anew each time, so it holds this one paint and nothing
            // older. The painter lets go of the file before it is closed and read back.
            File* file = g_FileSystem.Open(data.Folder().Path("paint.log").c_str(), FileAccess::Write,
                                           FileTranslation::Text);
            g_WindowPainter.SetLogFile(file);
            window->Paint(cursor);
            g_WindowPainter.SetLogFile(nullptr);
            g_FileSystem.Close(file);
            const std::string bytes = data.Folder().ReadBytes("paint.log");
            std::vector<std::string> names;
            for (size_t at = bytes.find("Brush:"); at != std::string::npos; at = bytes.find("Brush:", at + 1))
            {
                // A name runs from after the six characters of "Brush:" to the next space. The
                // search goes on one character further, so brushes come out in the order they were
                // drawn, repeats included.
                names.push_back(bytes.substr(at + 6, bytes.find(' ', at) - at - 6));
            }
            return names;
        };
        // The planet has children in view and so draws the expanded toggle. The scout is pinned,
        // but the cursor is far from the pin button, so its mark is left out.
        EXPECT_EQ((std::vector<std::string>{"Expanded"}), paintedBrushes(Point(600, 600)));
        const Rectangle pin = window->GetOptionsWindow().GetToggleIsPinnedButtonArea();
        EXPECT_EQ((std::vector<std::string>{"Expanded", "Pinned"}), paintedBrushes(pin.GetTopLeft()));
        // A pinned ship in another's stack marks its head.
        Frigate& other = Ship();
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        g_HUD.SetEntityPinned(scout, false);
        g_HUD.SetEntityPinned(other, true);
        // The tick doesn't move in this test, so without a request the paint could still use the
        // tree from before stacking was turned on.
        window->RequestRefresh(false);
        EXPECT_EQ((std::vector<std::string>{"Expanded", "Pinned"}), paintedBrushes(pin.GetTopLeft()));
        // Both scouts share one icon. The single pinned mark painted above therefore sits on the
        // head, whichever of the two ships is the pinned one.
        EXPECT_EQ(1u, Heads(*planet).size());
        // The painter's frame is ended before the brush sets are cleared, so nothing it still
        // holds refers to a brush that is gone.
        g_WindowPainter.EndFrame();
        brushes.ClearAllBrushSets();
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, EachVisibleIconIsPaintedAsOneLayeredListAndAStackOnlyByItsHead)
    {
        WindowDataFolder data;
        for (int i = 0; i < 3; ++i)
        {
            Ship();
        }
        g_Selection.SelectOnly(planet);
        // The counts of the paint's last flush (the rows), from the painter's log.
        const auto rowCounts = [&](const char* counter) {
            File* file = g_FileSystem.Open(data.Folder().Path("paint.log").c_str(), FileAccess::Write,
                                           FileTranslation::Text);
            g_WindowPainter.SetLogFile(file);
            window->Paint(Point(600, 600));
            g_WindowPainter.SetLogFile(nullptr);
            g_FileSystem.Close(file);
            const std::string bytes = data.Folder().ReadBytes("paint.log");
            const size_t at = bytes.rfind(counter);
            return at == std::string::npos ? -1 : std::atoi(bytes.c_str() + bytes.find(':', at) + 1);
        };
        // The planet, the group's node and the three ships.
        g_Settings.SetBool(Index::IsEmpireWindowStacked, false);
        window->RequestRefresh(false);
        // One layered list for each icon: 1 planet + 1 node + 3 ships = 5. With stacking on, the
        // two ships behind the head draw nothing, which leaves 3.
        EXPECT_EQ(5, rowCounts("LayeredItems"));
        // The planet, the node and the head of the three.
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        window->RequestRefresh(false);
        EXPECT_EQ(3, rowCounts("LayeredItems"));
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, TheOptionsStripTakesTheHighResolutionBackdropWhileTheTopBarsLeftCapDoes)
    {
        WindowDataFolder data;
        data.AddTexture("Skin.dds");
        std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 2\r\n";
        for (const char* name : {"Plain", "HighRes"})
        {
            set += std::string("brush\r\n\tname \"") + name +
                   "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
        data.Folder().WriteBytes("Skin.brushes", set);
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        ASSERT_TRUE(brushes.AddBrushSet(data.Folder().Path("Skin.brushes").c_str()).Read());
        EmpireWindowOptionsWindow::Def& def = window->GetDef().optionsWindowDef;
        def.backdrop = BrushRef(u"Plain");
        def.highResBackdrop = BrushRef(u"HighRes");
        // The set's top bar leaves its left cap room above a gap of 120 pixels: 192 at 1024, 120 at 880.
        struct Row
        {
            int width;
            const char16_t* brush;
        };
        // The left cap gains one pixel for every two of window width: from 880 to 1024 is 144
        // more, which takes it from 120 to 192. The narrow case lies exactly on the gap of 120, so
        // the high-resolution backdrop needs more than the gap, not just as much.
        for (const Row& row : {Row{1024, u"HighRes"}, Row{880, u"Plain"}})
        {
            SCOPED_TRACE(row.width);
            g_MainWindow.SetArea(Rectangle(0, 0, row.width, 700));
            // Setting the main window's area doesn't lay out the HUD here; it is told of the new
            // size, so that the top bar and the strip are placed for this width.
            g_HUD.OnParentAreaChanged();
            // Empties the painter's batch, so the single brush counted after the paint is the
            // strip's backdrop and nothing left from earlier.
            g_WindowPainter.Flush();
            window->GetOptionsWindow().Paint(Point());
            ASSERT_EQ(1, g_WindowPainter.GetBrushCount());
            EXPECT_EQ(brushes.FindBrush(row.brush), g_WindowPainter.GetBrushInfo(0)->brush);
        }
        g_WindowPainter.Flush();
        brushes.ClearAllBrushSets();
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, ALongRowOfStacksToPutRightSettlesInOnePassWithoutTheLoopReport)
    {
        // 150 stacks of two, each with its selected ship second: every stack
        // changes heads. A walk that began again after each change would
        // take more than 10,000 steps and give up.
        std::vector<Frigate*> ships;
        for (int i = 0; i < 300; ++i)
        {
            ships.push_back(&Ship());
        }
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        g_Settings.SetInt(Index::MaxEmpireWindowStackSize, 2);
        // Selects ships 1, 3, 5 and so on, the second of each pair. No planet is selected, since
        // the ships' own selection is enough to list the planet they orbit.
        for (size_t i = 1; i < ships.size(); i += 2)
        {
            g_Selection.AddEntity(ships[i]);
        }
        window->Rebuild();
        EXPECT_EQ(150u, Heads(*planet).size());
        for (size_t i = 0; i < ships.size(); ++i)
        {
            // The first pair is ships 0 and 1: ship 1 is selected and becomes the head, and ship 0
            // goes behind it. The same holds for all 150 pairs, so the even ships are the hidden
            // ones.
            EXPECT_EQ(i % 2 == 0, window->IsShownStacked(*ships[i])) << i;
        }
        capture.ExpectNone();
    }

    TEST_F(EmpireWindowTest, ArtifactPlanetsOfAnyOwnerAreFoundOnceTheLocalPlayerExploredThem)
    {
        EntityList players;
        players.PushBack(World().GetPlayer(0));
        players.PushBack(World().GetPlayer(1));
        struct Case
        {
            int owner;
            bool hasArtifact;
            bool isExplored;
            bool isFound;
        };
        const Case cases[] = {
            {-1, true, true, true}, {1, true, true, true}, {0, true, false, false}, {0, false, true, false}};
        std::vector<const Entity*> expected;
        for (const Case& c : cases)
        {
            Planet& world = World().Create<Planet>(u"PlanetA");
            world.SetParent(star);
            // The per-player records have to be set up for both players before player 0's can be
            // fetched and marked as explored below.
            world.GetAllPlayerOrbitBodyInfo()->Init(players);
            // An owner of -1 means the planet is left as it was created, with no player set.
            if (c.owner != -1)
            {
                world.SetPlayerIndex(c.owner, 0);
            }
            if (c.hasArtifact)
            {
                world.GetPlanetArtifacts()->SetArtifact(1, EntityDefName(u"ArtifactA"));
            }
            world.GetAllPlayerOrbitBodyInfo()->Get(0).SetExplored(c.isExplored);
            if (c.isFound)
            {
                expected.push_back(&world);
            }
        }
        // The cases vary one condition at a time: an owner other than the local player doesn't
        // hinder, an artifact not yet explored isn't found even on an own planet, and exploring a
        // planet without one finds nothing. The results are expected in order of creation.
        EntityList found;
        g_HUD.GetEntitiesOfKind(EmpireWindowSelectionType::PlanetsWithArtifacts, found);
        EXPECT_EQ(expected, std::vector<const Entity*>(found.begin(), found.end()));
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, NewShipsArePinnedAsTheAutoPinSettingsSayButNeverACargoShip)
    {
        // Notices about new ships go to the HUD for this test, as that is where the automatic pins
        // are made. They are handed back to the world at the end.
        World().SetHudNotices(&g_HUD);
        g_Settings.SetBool(Index::AutoPinCapitalShips, true);
        g_Settings.SetBool(Index::AutoPinFrigates, true);
        struct Case
        {
            const char16_t* type;
            int owner;
            bool isPinned;
        };
        // Both settings are on, so the two refusals have other grounds: the cargo ship is a
        // frigate by type but not by role, and the second capital ship belongs to player 1.
        for (const Case& c : {Case{u"CapitalA", 0, true}, Case{u"FrigateGunship", 0, true},
                              Case{u"FrigateCargo", 0, false}, Case{u"CapitalA", 1, false}})
        {
            Entity* ship = IShipBuilder::CreateShip(EntityDefName(c.type), c.owner, *planet, nullptr, true);
            ASSERT_NE(nullptr, ship);
            EXPECT_EQ(c.isPinned, g_HUD.IsEntityPinned(*ship)) << Narrow(c.type) << " of " << c.owner;
        }
        g_Settings.SetBool(Index::AutoPinCapitalShips, false);
        Entity* ship = IShipBuilder::CreateShip(EntityDefName(u"CapitalA"), 0, *planet, nullptr, true);
        ASSERT_NE(nullptr, ship);
        EXPECT_FALSE(g_HUD.IsEntityPinned(*ship));
        // The first capital ship and the gunship. Turning the setting off keeps the newest ship
        // from being pinned but leaves the pins made before it in place.
        EXPECT_EQ(2, window->GetPinnedEntities().Size());
        World().SetHudNotices(&World());
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, APinnedShipTheLocalPlayerNoLongerDetectsAddsNothingButAPinnedPlanetDoes)
    {
        Frigate& enemy = Ship(u"FrigateScout", 1);
        // From here on the enemy ship has to be detected to be seen, and nothing in this world
        // detects it.
        World().isFullVisibilityEnabled = false;
        g_HUD.SetEntityPinned(enemy, true);
        window->Rebuild();
        // The ship is still pinned, yet neither it nor the planet it orbits may appear; an entry
        // for that planet would give away where the ship is.
        EXPECT_TRUE(TopLevel().empty());
        g_HUD.SetEntityPinned(*planet, true);
        window->Rebuild();
        EXPECT_EQ((std::vector<const Entity*>{planet}), TopLevel());
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, HoveringAnIconShowsItsCardAndMakesItTheHUDsEntityAStackHeadItsWholeStack)
    {
        Frigate& lone = Ship(u"FrigateColony");
        Ship();
        Ship();
        g_Settings.SetBool(Index::IsEmpireWindowStacked, true);
        g_Selection.SelectOnly(planet);
        window->Rebuild();
        const std::vector<const Entity*> heads = Heads(*planet);
        ASSERT_EQ(2u, heads.size());
        // Which of the two heads comes first isn't fixed here. The stack's head is picked as the
        // one that isn't the lone colony ship.
        const Entity* head = heads[0] == &lone ? heads[1] : heads[0];
        struct Case
        {
            const Entity* hovered;
            int kind;
            int count;
        };
        // A single ship gets a card of its own, with an empty entity list. The head of the two
        // scouts gets a group card that lists both, the hidden one included.
        for (const Case& c : {Case{&lone, DetailedInfoCardContext::EntityCard, 0},
                              Case{head, DetailedInfoCardContext::EntityGroup, 2}})
        {
            const Rectangle icon = IconOf(*c.hovered);
            EXPECT_TRUE(window->OnCursorOver(Point(icon.left + 1, icon.top + 1)));
            EXPECT_EQ(c.hovered, g_UserInterface.GetEntityUnderCursorForHUD());
            const DetailedInfoCardContext& card = g_DetailedInfoCardWindow.GetContext();
            EXPECT_EQ(c.kind, card.m_Kind);
            EXPECT_EQ(c.count, card.m_Entities.Size());
        }
        // Nothing under the cursor: no item takes it.
        EXPECT_FALSE(window->OnCursorOver(Point(900, 700)));
        // The hub and the card are global and would otherwise keep pointing at ships of this world
        // after the test.
        g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
        g_DetailedInfoCardWindow.Close();
        capture.TakeAll();
    }

    TEST_F(EmpireWindowTest, TheUpgradeAndSlotFindersListOwnedPlanetsThatCanQueueAStageOffTheHomePathOrHaveAFreeSlot)
    {
        // Three planets that differ in one respect each: the home type's stages are on the ignored
        // path, the civilian type fits, and the third is of the fitting type but belongs to player
        // 1. The fixture's own planet, also owned, has neither stages nor slots.
        Planet& home = World().Create<Planet>(u"PlanetHome");
        Planet& civil = World().Create<Planet>(u"PlanetCivil");
        Planet& foreign = World().Create<Planet>(u"PlanetCivil");
        for (Planet* made : {&home, &civil, &foreign})
        {
            made->SetParent(star);
        }
        home.SetPlayerIndex(0, 0);
        civil.SetPlayerIndex(0, 0);
        foreign.SetPlayerIndex(1, 0);
        // The civilian type's first stage also gives two civilian slots, none used.
        for (const int kind : {EmpireWindowSelectionType::OwnedPlanetsWithUpgrades,
                               EmpireWindowSelectionType::OwnedPlanetsWithCivilianSlots})
        {
            EntityList found;
            g_HUD.GetEntitiesOfKind(kind, found);
            EXPECT_EQ((std::vector<const Entity*>{&civil}), std::vector<const Entity*>(found.begin(), found.end()))
                << kind;
        }
        capture.TakeAll();
    }
}
