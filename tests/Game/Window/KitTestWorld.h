#pragma once
// The world of the window kit's tests: the game's window implementation
// installed with "Common" read from its fixture, the kit's definition files
// in a window data folder, a small string table, a text measurer, and the
// painter emptied at both ends. Widgets are read as sub-objects of an
// owner's definition (SubObjectsDef) through the registry, as the game
// reads them.
//
// With a skin (AddSkin) the brushes "Underlay", "Icon", "Overlay", "Box",
// "On" and "Off" resolve (8 x 8 pixels each); without one, only empty
// brush names stay silent.

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Window/WindowImplForGS.h"
#include "Support/PaintedItems.h"
#include "Support/ReportCapture.h"
#include "Support/ScriptedInput.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    // An owner's definition made of the sub-objects given, read in order.
    class SubObjectsDef : public WindowDef
    {
    public:
        SubObjectsDef(std::vector<std::pair<const char16_t*, Archivable*>> objects) : m_Objects(std::move(objects))
        {
        }
        void Read(Archive& archive) override
        {
            for (auto& [label, object] : m_Objects)
            {
                archive.ReadObject(label, *object);
            }
        }

    private:
        std::vector<std::pair<const char16_t*, Archivable*>> m_Objects;
    };

    class KitTestWorld : public ::testing::Test
    {
    protected:
        KitTestWorld()
        {
            for (const char* file :
                 {"Common.window", "KitButtons.window", "KitWidgets.window", "KitTabs.window", "KitDialogs.window"})
            {
                data.AddFixture(file);
            }
            impl.SetWindowDefs(&registry);
            impl.RegisterDefs();
            g_WindowPainter.Flush();
        }
        ~KitTestWorld() override
        {
            g_WindowPainter.Flush();
            impl.UnregisterDefs();
            WindowImpl::Install(m_pPrevious);
            if (m_HasSkin)
            {
                g_Core.GetBrushSystem()->ClearAllBrushSets();
            }
        }

        // Reads the owner's definition file "<name>.window" into def once.
        void Read(WindowDef& def, const char16_t* name)
        {
            registry.Register(&def, nullptr, name);
            registry.Unregister(&def);
        }

        void AddSkin()
        {
            data.AddTexture("Skin.dds");
            std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 6\r\n";
            for (const char* name : {"Underlay", "Icon", "Overlay", "Box", "On", "Off"})
            {
                set += std::string("brush\r\n\tname \"") + name +
                       "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
            }
            data.Folder().WriteBytes("Skin.brushes", set);
            ASSERT_TRUE(g_Core.GetBrushSystem()->AddBrushSet(data.Folder().Path("Skin.brushes").c_str()).Read());
            m_HasSkin = true;
        }

        static Brush* FindBrush(const char16_t* name) { return g_Core.GetBrushSystem()->FindBrush(name); }

        // The layered items queued, in order.
        static std::vector<const LayeredItem*> LayeredItems() { return QueuedLayeredItems(); }
        // The font texts queued directly (outside layered items), in order.
        static std::vector<const FontTextInfo*> QueuedTexts() { return QueuedFontTexts(); }

        ReportCapture capture;
        WindowDataFolder data;
        TestTextMeasurer measurer{10, 16};
        TestStringTable strings{{
            {"IDS_FLEET_SMALL", "Small"},   {"IDS_FLEET_NORMAL", "Normal"}, {"IDS_FLEET_LARGE", "Large"},
            {"IDS_VICTORS_ONE", "One"},     {"IDS_VICTORS_TWO", "Two"},     {"IDS_VICTORS_THREE", "Three"},
            {"IDS_VICTORS_FOUR", "Four"},   {"IDS_VICTORS_FIVE", "Five"},   {"IDS_VICTORS_SIX", "Six"},
            {"IDS_VICTORS_SEVEN", "Seven"}, {"IDS_VICTORS_EIGHT", "Eight"}, {"IDS_VICTORS_NINE", "Nine"},
            {"IDS_VICTORS_LOCKED", "Locked"}, {"IDS_ON", "On"},            {"IDS_OFF", "Off"},
            {"IDS_OK", "Ok"},               {"IDS_CANCEL", "Cancel"},       {"IDS_CLOSE", "Close"},
            {"IDS_TEAMCOLORS", "Team colours"}, {"IDS_VOLUME", "Volume"},   {"IDS_NAME", "Name"},
            {"IDS_TABS", "Tabs"},           {"IDS_PAGE0", "Page 0"},        {"IDS_PAGE1", "Page 1"},
            {"IDS_PAGE2", "Page 2"},        {"IDS_PASSWORD", "Password"},
        }};
        WindowDefs registry;
        WindowImplForGS impl;
        WindowImpl* m_pPrevious = WindowImpl::Install(&impl);

    private:
        bool m_HasSkin = false;
    };
}
