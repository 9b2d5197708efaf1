/*
 * Sets up the global state that the HUD icon code reads and gives tests a way to look at what that
 * code drew. The constructor writes a brush set to a folder, loads it into the global brush system
 * and installs its own layout; the destructor takes these back. A builder under test appends
 * entries to a LayeredItem, and an entry holds a kind and an index into the global painter. The
 * lookup helpers follow that index, so entries must be read before the painter is flushed. Member
 * order matters too: the fleet definitions are loaded before the world is made.
 */
#pragma once
// What the HUD icon tests share: a test world of two players (player 0 is
// this machine's), an icon layout installed with made-up sizes and brushes
// that resolve ("Frame*", "Fill*", "Busy*", "Theme", "Overlay*"), a text
// measurer of 6 x 10 pixels, the two count texts, the main view's answers
// (the cursor and the sub-selection) and the painter emptied at both ends.
// The busy pulse colours are made distinct so that a pulse is recognised.

#include "Engine/Core/Core.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestEntity.h"
#include "Support/TestFleets.h"
#include "Support/TestMainView.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    class HUDIconFixture : public ::testing::Test
    {
    protected:
        static constexpr const char* BRUSHES[] = {
            "FrameHUD",   "FrameCursorOther", "FrameSubOther", "FrameSelectedOther", "FillSubOther",
            "FillSelectedOther", "FillSelectedHUD", "BusyOther", "BusyHUD", "Theme",
            "OverlayPartly", "OverlayAlmost", "OverlayFully", "OverlayLeader", "OverlayHome",
        };

        HUDIconFixture()
        {
            textures.Add("Skin.dds");
            // The set starts with the UTF-8 byte order mark and a header line. The brushCount of
            // 15 is written out by hand and has to match the number of names in BRUSHES, so a name
            // added there means changing it here.
            std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 15\r\n";
            for (const char* name : BRUSHES)
            {
                set += std::string("brush\r\n\tname \"") + name +
                       "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
            }
            textures.Folder().WriteBytes("Skin.brushes", set);
            // EXPECT and not ASSERT: the fatal form returns from the function, which a constructor
            // doesn't allow.
            EXPECT_TRUE(g_Core.GetBrushSystem()->AddBrushSet(textures.Folder().Path("Skin.brushes").c_str()).Read());

            def.barsOffsetFromIconBottom = 2;
            def.barsOffsetFromIconEdge = 4;
            def.barHeight = 3;
            def.barVerticalGap = 1;
            def.barHorizontalGap = 2;
            def.playerThemeIconOffsetFromIconCenter = Point(4, -12);
            def.playerThemeIconSize = Point(8, 8);
            def.numberOffsetFromIconCorner = Point(3, 2);
            def.numberOffsetFromSmallIconCorner = Point(1, 0);
            def.smallIconWidth = 24;
            def.frameDefUnderCursor.hudIconUnderlay = BrushRef(u"FrameHUD");
            def.frameDefUnderCursor.mainViewIconUnderlayOther = BrushRef(u"FrameCursorOther");
            def.frameDefSubSelected.mainViewIconUnderlayOther = BrushRef(u"FrameSubOther");
            def.frameDefSelected.mainViewIconUnderlayOther = BrushRef(u"FrameSelectedOther");
            def.fillDefSubSelected.mainViewIconUnderlayOther = BrushRef(u"FillSubOther");
            def.fillDefSelected.mainViewIconUnderlayOther = BrushRef(u"FillSelectedOther");
            def.fillDefSelected.hudIconUnderlayWithoutAntiMatter = BrushRef(u"FillSelectedHUD");
            def.isBusyDef.mainViewIconUnderlayOther = BrushRef(u"BusyOther");
            def.isBusyDef.hudIconUnderlay = BrushRef(u"BusyHUD");
            // The icon code is pointed at def, a member of this fixture, so the previous pointer
            // is kept and put back before def is destroyed.
            m_pPreviousDef = HUDIcon::SetDef(&def);

            m_SavedBusy = g_HUDColor.isBusyEntityUnderlayColor;
            for (int i = 0; i < g_HUDColor.isBusyEntityUnderlayColor.Size(); ++i)
            {
                // Entry i gets a red of i / 100, entry 7 for example 0.07, so no two entries are
                // alike.
                g_HUDColor.isBusyEntityUnderlayColor[size_t(i)] = Color(float(i) / 100.0f, 0.0f, 0.0f, 1.0f);
            }
            world.localPlayerIndex = 0;
            g_WindowPainter.Flush();
        }

        ~HUDIconFixture() override
        {
            // The painted entries refer to brushes, so the painter is emptied before the brush
            // sets are cleared.
            g_WindowPainter.Flush();
            g_HUDColor.isBusyEntityUnderlayColor = m_SavedBusy;
            HUDIcon::SetDef(m_pPreviousDef);
            g_Core.GetBrushSystem()->ClearAllBrushSets();
        }

        static Brush* FindBrush(const char16_t* name) { return g_Core.GetBrushSystem()->FindBrush(name); }

        // The brush of a list's entry; NULL for an empty one.
        static Brush* BrushAt(const LayeredItem& list, int entry)
        {
            const LayeredItem::SubItem& item = list.subItems[entry];
            // An entry that is no brush has to be an empty one. A text or rectangle in its place
            // fails the test here, instead of passing as "no brush".
            if (item.kind != LayeredItem::SubBrush)
            {
                EXPECT_EQ(HUDIcon::EMPTY_ENTRY_KIND, item.kind) << "entry " << entry;
                return nullptr;
            }
            return g_WindowPainter.GetBrushInfo(item.index)->brush;
        }

        static bool IsEmptyAt(const LayeredItem& list, int entry)
        {
            return list.subItems[entry].kind == HUDIcon::EMPTY_ENTRY_KIND && list.subItems[entry].index == -1;
        }

        // Gives null for an entry of another kind and, unlike BrushAt, reports no failure; the
        // caller decides whether that is wrong.
        static const RectangleInfo* RectangleAt(const LayeredItem& list, int entry)
        {
            const LayeredItem::SubItem& item = list.subItems[entry];
            return item.kind == LayeredItem::SubRectangle ? g_WindowPainter.GetRectangleInfo(item.index) : nullptr;
        }

        static const FontTextInfo* TextAt(const LayeredItem& list, int entry)
        {
            const LayeredItem::SubItem& item = list.subItems[entry];
            return item.kind == LayeredItem::SubFontText ? g_WindowPainter.GetFontTextInfo(item.index) : nullptr;
        }

        // A ship of the player with 100 hull points (and the shields given).
        TestEntity& Ship(int player, float maxShields = 0.0f)
        {
            // The ship starts undamaged, with current points equal to the maxima; by default it
            // has no shields.
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage);
            ship.hasUserInterface = true;
            ship.baseMaxHullPoints = 100.0f;
            ship.baseMaxShieldPoints = maxShields;
            ship.SetCurrentHullPoints(100.0f);
            ship.SetCurrentShieldPoints(maxShields);
            ship.SetPlayerIndex(player, 0);
            return ship;
        }

        // Returns a value just so that it can run as the initialiser of hasFleets, between the
        // making of definitions and of world.
        static bool LoadFleets(TestDefinitions& definitions)
        {
            UseFleetsAndFormations(definitions);
            definitions.Load();
            return true;
        }

        ReportCapture capture;
        TextureFolder textures;
        // The fleets the game code makes come from these, read before the world.
        TestDefinitions definitions;
        // Members are initialised in the order they are declared, so this line must stay after
        // definitions and before world.
        bool hasFleets = LoadFleets(definitions);
        TestWorld world{2};
        HUDIconDef def;
        TestMainView view;
        TestTextMeasurer measurer{6, 10};
        TestStringTable strings{{
            {"IDS_HUDICON_NUMENTITIES_FORMAT", "x%d"},
            {"IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT", "%d of %d"},
            // A capital ship raised a level posts its message.
            {"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", "%s reached level %d"},
        }};

    private:
        HUDIconDef* m_pPreviousDef = nullptr;
        FixedArray<Color, BusyEntityUnderlay::EnumSize> m_SavedBusy;
    };
}
