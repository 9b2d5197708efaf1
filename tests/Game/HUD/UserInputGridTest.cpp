// The action grid in the program's HUD over a test world: what each page
// of a sub-selected planet offers and where, the later of two actions on
// one slot, clicks strictly inside a slot, the grid's hot keys, the slot
// areas the tutorial asks for, and one refill per change of a selected
// entity, through the real selection, user actions and HUD.

#include "Game/Interaction/UserActionScene.h"

#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/HUD/BottomUserInputGridWindow.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Network/ShipRequestCommand.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"
#include "Support/TextureFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using ID = UserInputID;

        // The content set's grid: 52-pixel slots 6 pixels apart, 176 and 52
        // pixels into the bottom bar, which is 1000 x 170 centred on the
        // bottom edge of the 1024 x 768 HUD, so from (188, 650) on the screen.
        Rectangle SlotArea(int x, int y)
        {
            const int left = 188 + x * 58;
            const int top = 650 + y * 58;
            return Rectangle(left, top, left + 52, top + 52);
        }

        // Player 0's planet, sub-selected, in the HUD the program runs, whose
        // race lists the capital ship types given and two module types.
        class UserInputGridTest : public ::testing::Test
        {
        protected:
            UserInputGridTest()
            {
                definitions.UseTestEntity(EntityType::PlanetModuleStandard);
                definitions.Add("Module_Lab", "entityType \"PlanetModuleStandard\"\r\nmass 1\r\nradius 5\r\n");
                definitions.Load();
                race.entities.planetModuleInfo.pages[0].Add(EntityDefName(u"Module_Lab"));
                world.Player(0).playerDef = &race;
                world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
                planet.hasUserInterface = true;
                planet.moduleSlotCounts[0] = planet.lastQueuedModuleSlotCounts[0] = 2.0f;
                planet.UsePlanetModules();
                planet.SetPlayerIndex(0, 0);
                g_UserActionSystem.SetHUD(&g_HUD);
                g_Selection.SetListeners(&UserActionNotices::GetSelectionListener(), &g_HUD.GetSelectionListener());
                world.SetSelectionNotices(&UserActionNotices::Get());
                capture.TakeAll();
            }

            ~UserInputGridTest() override
            {
                g_Selection.SelectOnly(nullptr);
                g_Selection.SetListeners(nullptr, nullptr);
                world.SetSelectionNotices(nullptr);
                g_UserActionSystem.SetHUD(nullptr);
            }

            void AddCapitalShipTypes(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    const std::u16string name = u"Capital_" + std::u16string(1, char16_t(u'A' + i));
                    race.entities.capitalShipInfo.page[0].Add(EntityDefName(name.c_str()));
                }
            }

            BottomUserInputGridWindow& Window() { return *g_HUD.GetActionGridWindow(); }
            const UserInputGrid::SlotInfo& Slot(int x, int y) { return Window().GetGrid().GetSlot(Point(x, y)); }

            ReportCapture capture;
            TestDefinitions definitions;
            IPlayerDef race;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
            UserActionScene scene{world};
            HUDDriver driver{1024, 768};
        };
    }

    TEST_F(UserInputGridTest, NothingSelectedLeavesEverySlotEmpty)
    {
        scene.Select({});
        g_HUD.RefreshActionGrid();
        for (int y = 0; y < BottomUserInputGridWindow::GRID_HEIGHT; ++y)
        {
            for (int x = 0; x < BottomUserInputGridWindow::GRID_WIDTH; ++x)
            {
                EXPECT_TRUE(Window().GetGrid().IsSlotEmpty(Point(x, y))) << x << "," << y;
                // The layout keeps the areas of empty slots.
                EXPECT_EQ(SlotArea(x, y), Slot(x, y).area);
            }
        }
        capture.ExpectNone();
    }

    TEST_F(UserInputGridTest, ThePagesOfAPlanetPutEachOfferOnItsSlot)
    {
        // A race lists at most nine capital ships a page: the close action keeps the tenth slot.
        AddCapitalShipTypes(9);
        scene.Select({&planet});
        ASSERT_EQ(ActionGridState::Main, g_UserActionSystem.GetActionGridState());
        EXPECT_EQ(ID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, Slot(0, 1).button0Action);
        EXPECT_EQ(ID::ActionPlanetOpenUpgradeManagement, Slot(0, 0).button0Action);
        EXPECT_EQ(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, Slot(1, 0).button0Action);
        capture.TakeAll();

        g_UserActionSystem.SetActionGridState(ActionGridState::CapitalShipManagement);
        for (int i = 0; i < 9; ++i)
        {
            const UserInputGrid::SlotInfo& slot = Slot(i % 5, i / 5);
            EXPECT_EQ(ID::ACTION_PLANET_BUILD_CAPITALSHIP_0 + i, slot.button0Action) << i;
            EXPECT_EQ(ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0 + i, slot.button1Action) << i;
            EXPECT_EQ(&planet, slot.planetToBuildFrom) << i;
        }
        EXPECT_EQ(ID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, Slot(4, 1).button0Action);
        EXPECT_EQ(nullptr, Slot(4, 1).planetToBuildFrom);
        capture.TakeAll();
    }

    TEST_F(UserInputGridTest, ClicksHitOnlyStrictlyInsideAndOnlyTheFirstTwoButtons)
    {
        scene.Select({&planet});
        capture.TakeAll();
        UserInputGrid& grid = Window().GetGrid();
        // Slot (1, 0) opens the first module page; it has no second action.
        const Rectangle area = SlotArea(1, 0);
        ASSERT_EQ(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, Slot(1, 0).button0Action);
        struct Row
        {
            const char* what;
            Point at;
            int button;
            bool opens;
        };
        const Row rows[] = {
            {"on the left edge", Point(area.left, area.top + 10), 0, false},
            {"on the bottom edge", Point(area.left + 10, area.bottom), 0, false},
            {"in the gap", Point(area.right + 2, area.top + 10), 0, false},
            {"a third button", Point(area.left + 10, area.top + 10), 2, false},
            {"the secondary button", Point(area.left + 10, area.top + 10), 1, false},
            {"inside, primary", Point(area.left + 1, area.top + 1), 0, true},
        };
        for (const Row& row : rows)
        {
            ++scene.input.counter;
            grid.OnClick(row.at, row.button);
            EXPECT_EQ(row.opens ? ActionGridState::PlanetModuleManagement0 : ActionGridState::Main,
                      g_UserActionSystem.GetActionGridState())
                << row.what;
        }
        capture.TakeAll();
    }

    TEST_F(UserInputGridTest, HotKeysRunTheSlotsActionsAndTheTutorialFindsTheSlots)
    {
        scene.Select({&planet});
        capture.TakeAll();
        // The primary action of slot (1, 0) through its hot key.
        const int cell = 1;
        EXPECT_EQ(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, g_HUD.GetActionGridCellAction(1, 0, false));
        EXPECT_EQ(-1, g_HUD.GetActionGridCellAction(1, 0, true));
        EXPECT_EQ(-1, g_HUD.GetActionGridCellAction(0, 2, false));
        ++scene.input.counter;
        g_UserActionSystem.ExecuteUserAction(ID::Enum(ID::LeftClickActionGridButton00 + cell), true);
        EXPECT_EQ(ActionGridState::PlanetModuleManagement0, g_UserActionSystem.GetActionGridState());

        // The tutorial asks the slot's area by either action.
        Rectangle area;
        GalaxyTutorialView& view = g_HUD.GetTutorialView();
        EXPECT_TRUE(view.GetActionGridButtonArea(ID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, area));
        EXPECT_EQ(SlotArea(4, 1), area);
        EXPECT_FALSE(view.GetActionGridButtonArea(ID::ActionPing, area));
        EXPECT_EQ(Rectangle(), area);
        // No action is not an empty slot's.
        EXPECT_EQ(Rectangle(), Window().GetGrid().FindSlotArea(-1));
        capture.TakeAll();
    }

    TEST_F(UserInputGridTest, HoverShowsTheSlotsCardWithBothActions)
    {
        AddCapitalShipTypes(1);
        scene.Select({&planet});
        capture.TakeAll();
        UserInputGrid& grid = Window().GetGrid();
        const Rectangle area = SlotArea(1, 0);
        g_DetailedInfoCardWindow.Close();
        EXPECT_FALSE(grid.OnCursorOver(Point(area.left, area.top)));
        EXPECT_FALSE(g_DetailedInfoCardWindow.isVisible);
        // A slot of an action alone: the card of the action, with the slot's second action.
        EXPECT_TRUE(grid.OnCursorOver(Point(area.left + 5, area.top + 5)));
        EXPECT_TRUE(g_DetailedInfoCardWindow.isVisible);
        EXPECT_EQ(ID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, g_DetailedInfoCardWindow.GetContext().m_Action0);
        EXPECT_EQ(-1, g_DetailedInfoCardWindow.GetContext().m_Action1);
        // An empty slot shows no card.
        scene.Select({});
        g_DetailedInfoCardWindow.Close();
        EXPECT_TRUE(grid.OnCursorOver(Point(area.left + 5, area.top + 5)));
        EXPECT_FALSE(g_DetailedInfoCardWindow.isVisible);
        capture.TakeAll();
    }

    TEST_F(UserInputGridTest, ALaterColumnWinsTheSlotAreaScan)
    {
        UserInputGridDef def;
        def.slotSize = Point(10, 10);
        UserInputGrid grid(&def, 5, 3);
        grid.Layout(Point(0, 0));
        AddCapitalShipTypes(1);
        scene.Select({&planet});
        g_UserActionSystem.SetActionGridState(ActionGridState::CapitalShipManagement);
        capture.TakeAll();
        // The same action in two columns, and twice in one column.
        ASSERT_NE(nullptr, grid.SetSlotAction(Point(1, 2), ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, -1, nullptr));
        ASSERT_NE(nullptr, grid.SetSlotAction(Point(3, 1), ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, -1, nullptr));
        ASSERT_NE(nullptr, grid.SetSlotAction(Point(3, 2), ID::ACTION_PLANET_BUILD_CAPITALSHIP_0, -1, nullptr));
        EXPECT_EQ(Rectangle(30, 10, 40, 20), grid.FindSlotArea(ID::ACTION_PLANET_BUILD_CAPITALSHIP_0));
        // A second offered action on a taken slot wins it, after a report.
        ASSERT_NE(nullptr, grid.SetSlotAction(Point(4, 1), ID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, -1, nullptr));
        capture.ExpectNone();
        ASSERT_NE(nullptr, grid.SetSlotAction(Point(4, 1), ID::ACTION_PLANET_BUILD_CAPITALSHIP_0,
                                              ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, nullptr));
        capture.Expect({u"Slot ACTION_PLANET_BUILD_CAPITALSHIP_0 can't be setup over "
                        u"ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT.\n"});
        EXPECT_EQ(ID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0, grid.GetSlot(Point(4, 1)).button1Action);
        // An action outside the user actions, or not offered, takes no slot.
        EXPECT_EQ(nullptr, grid.SetSlotAction(Point(0, 0), ID::CURSOR_BUTTON_0, -1, nullptr));
        EXPECT_EQ(nullptr, grid.SetSlotAction(Point(0, 0), ID::ACTION_PLANET_BUILD_CAPITALSHIP_1, -1, nullptr));
        grid.Clear();
        capture.ExpectNone();
    }

    TEST_F(UserInputGridTest, ASquadRequestOrAnOwnerChangeOfASelectedEntityRefillsTheGridOnce)
    {
        TestEntity& carrier = world.Create(TestKind::CapitalShip);
        carrier.hasUserInterface = true;
        carrier.isSquadOwner = true;
        carrier.maxNumSquads = 2;
        carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = EntityDefName(u"Squad_A");
        carrier.SetPlayerIndex(0, 0);
        TestEntity& other = world.Create(TestKind::CapitalShip);
        other.isSquadOwner = true;
        other.maxNumSquads = 2;
        other.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = EntityDefName(u"Squad_A");
        other.SetPlayerIndex(0, 0);
        scene.Select({&carrier});
        const int before = Window().GetRefreshCount();
        ASSERT_TRUE(carrier.AddSquadRequest(0, 0));
        EXPECT_EQ(before + 1, Window().GetRefreshCount());
        // A carrier no one selected changes nothing.
        ASSERT_TRUE(other.AddSquadRequest(0, 0));
        EXPECT_EQ(before + 1, Window().GetRefreshCount());

        // A selected entity coming to this machine's player: the selection's
        // listener and the galaxy's notice, one refill; one not selected
        // still gets the galaxy's.
        TestEntity& taken = world.Create(TestKind::Planet);
        taken.hasUserInterface = true;
        taken.SetPlayerIndex(1, 0);
        scene.Select({&taken});
        const int selected = Window().GetRefreshCount();
        taken.SetPlayerIndex(0, 0);
        EXPECT_EQ(selected + 1, Window().GetRefreshCount());
        TestEntity& far = world.Create(TestKind::Planet);
        far.SetPlayerIndex(1, 0);
        far.SetPlayerIndex(0, 0);
        EXPECT_EQ(selected + 2, Window().GetRefreshCount());
        capture.TakeAll();
    }

    TEST_F(UserInputGridTest, PaintDrawsBackdropsIconsAndEachDecorationAsOneGroup)
    {
        TextureFolder textures;
        textures.Add("Skin.dds");
        std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 2\r\n";
        for (const char* name : {"Backdrop", "Icon"})
        {
            set += std::string("brush\r\n\tname \"") + name +
                   "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
        textures.Folder().WriteBytes("Skin.brushes", set);
        ASSERT_TRUE(g_Core.GetBrushSystem()->AddBrushSet(textures.Folder().Path("Skin.brushes").c_str()).Read());
        Brush* backdrop = g_Core.GetBrushSystem()->FindBrush(u"Backdrop");
        Brush* icon = g_Core.GetBrushSystem()->FindBrush(u"Icon");

        scene.Select({&planet});
        g_UserActionSystem.SetActionGridState(ActionGridState::PlanetUpgradeManagement);
        capture.TakeAll();
        UserInputGridDef def;
        def.slotSize = Point(10, 10);
        def.barOffsetFromTop = 8;
        UserInputGrid grid(&def, 2, 1);
        grid.Layout(Point(0, 0));
        UserInputGrid::SlotInfo* slot = grid.SetSlotAction(Point(0, 0), ID::ActionPlanetUpgradePopulation,
                                                           ID::ActionPlanetCancelUpgradePopulation, icon);
        ASSERT_NE(nullptr, slot);
        slot->planetUpgradePath = 0;
        g_WindowPainter.Flush();
        grid.Paint(backdrop, Color(1, 1, 1, 0.5f));

        // Slot (0, 0): its backdrop enabled, its icon, then its upgrade path's
        // decoration (bars, two counts, the status) as one item of group 44;
        // slot (1, 0): an empty slot's backdrop, disabled.
        std::vector<const BrushInfo*> brushes;
        std::vector<const LayeredItem*> layered;
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (items[i].kind == PaintItemKind::Brush)
            {
                brushes.push_back(g_WindowPainter.GetBrushInfo(items[i].index));
            }
            else if (items[i].kind == PaintItemKind::LayeredItem)
            {
                layered.push_back(g_WindowPainter.GetLayeredItem(items[i].index));
            }
        }
        ASSERT_EQ(3u, brushes.size());
        EXPECT_EQ(backdrop, brushes[0]->brush);
        EXPECT_TRUE(brushes[0]->isEnabled);
        EXPECT_EQ(icon, brushes[1]->brush);
        EXPECT_EQ(Rectangle(0, 0, 10, 10), brushes[1]->area);
        EXPECT_EQ(backdrop, brushes[2]->brush);
        EXPECT_FALSE(brushes[2]->isEnabled);
        EXPECT_EQ(Rectangle(10, 0, 20, 10), brushes[2]->area);
        ASSERT_EQ(1u, layered.size());
        EXPECT_EQ(44, layered[0]->key);
        EXPECT_EQ(6 + 2 + 1, layered[0]->subItems.Size());
        grid.Clear();
        g_WindowPainter.Flush();
        g_Core.GetBrushSystem()->ClearAllBrushSets();
        capture.TakeAll();
    }
}
