/*
 * Checks the game's window implementation by having it paint and then reading back the brushes,
 * texts and rectangles queued in the global g_WindowPainter. The fixture installs a fresh
 * implementation for a test and puts the previous one back afterwards, so windows built in a test
 * body find the fixture's sizes and brushes. Because the queue is shared and counts add up, the
 * tests that loop over cases flush it at the end of a pass. The last test swaps unresolved brushes
 * for real ones, read from a brush set it writes itself.
 */
#include "Game/Window/WindowImplForGS.h"

#include "Engine/Core/Core.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WindowDefs.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The game's implementation, installed, with "Common" read from the
        // fixture (every brush name empty: nothing resolves, nothing reports).
        class WindowImplForGSTest : public ::testing::Test
        {
        protected:
            // By the time this body runs the member initialisers have already installed impl. The
            // fixture file is added before RegisterDefs, which needs it in place to read the sizes
            // the tests expect. The closing flush drops whatever was queued earlier, so counts
            // start at zero.
            WindowImplForGSTest()
            {
                data.AddFixture("Common.window");
                impl.SetWindowDefs(&registry);
                impl.RegisterDefs();
                g_WindowPainter.Flush();
            }
            ~WindowImplForGSTest() override
            {
                // The queue is global and outlives the fixture, so it is emptied before the
                // definitions behind its entries are taken away.
                g_WindowPainter.Flush();
                impl.UnregisterDefs();
                // A destructor's body runs before the members are destroyed, so impl is still
                // alive while the previous implementation takes its place again.
                WindowImpl::Install(m_pPrevious);
            }

            // Keeps the queue's order, so comparing the result with one expected list checks the
            // number of brushes, their modes and their sequence together.
            std::vector<BrushDrawMode> QueuedDrawModes() const
            {
                std::vector<BrushDrawMode> modes;
                for (int i = 0; i < g_WindowPainter.GetBrushCount(); ++i)
                {
                    modes.push_back(g_WindowPainter.GetBrushInfo(i)->drawMode);
                }
                return modes;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::WindowDataFolder data;
            Kvar::Test::TestTextMeasurer measurer{10, 16};
            WindowDefs registry;
            WindowImplForGS impl;
            // Must stay declared after impl: members are initialised in declaration order, and
            // this one installs impl as a side effect. The value it keeps is what the destructor
            // installs again.
            WindowImpl* m_pPrevious = WindowImpl::Install(&impl);
        };

        // One object serves as both the window and the holder of the focus, so both links point
        // back at itself. A test can then move the focus by setting focusIndex: 0 for its first
        // child, -1 for none.
        struct Dialog : FocusWindow, Window
        {
            Dialog() : Window(u"Dialog")
            {
                owner = this;
                focusWindow = this;
            }
        };
    }

    TEST_F(WindowImplForGSTest, CommonGivesTheSizesAndUnresolvedBrushesGiveNothing)
    {
        EXPECT_EQ(1, registry.GetFileCount());
        EXPECT_EQ(3, impl.GetCaretWidth());
        EXPECT_EQ(8, impl.GetTextListItemTextOffset());
        EXPECT_EQ(Point(2, 3), impl.GetScreenButtonDef()->offsetWhenPressed);
        EXPECT_EQ(Color::FromPacked(0xff808080u), impl.GetScreenButtonDef()->textColorWhenDisabled);
        // Rectangles are left, top, right, bottom. The list's margins here are 6, 4, 7 and 5: 10 +
        // 6 = 16, 20 + 4 = 24, 100 - 7 = 93, 100 - 5 = 95.
        EXPECT_EQ(Rectangle(16, 24, 93, 95), impl.GetTextListContentArea(Rectangle(10, 20, 100, 100)));

        // The list is handed no scroll bar sizes, so the three values below have to come from the
        // installed implementation.
        TextList list(u"List", 3, true, true);
        EXPECT_EQ(14, list.scrollBar.thickness);
        EXPECT_EQ(20, list.scrollBar.wheelStep);
        EXPECT_EQ(20, list.scrollBar.scrollStep);

        // With no brush resolved there are no content margins to take off, so the area comes back
        // unchanged.
        EXPECT_EQ(Rectangle(1, 2, 3, 4), impl.GetTextEntryContentArea(Rectangle(1, 2, 3, 4)));
        EXPECT_TRUE(impl.GetTextListBackdropMargins().IsZero());
        EXPECT_EQ(nullptr, impl.GetScrollBarBackdropBrush(1));

        // The wrap flag decides two things at once: a wrapped item changes its vertical alignment
        // as well as its word wrap.
        const Font::TextFormat oneLine = impl.GetTextListItemTextFormat(TextListItem(u"a", 0));
        const Font::TextFormat wrapped = impl.GetTextListItemTextFormat(TextListItem(u"a", Color(), true));
        EXPECT_EQ(2, oneLine.m_VerticalAlignment);
        EXPECT_EQ(0, oneLine.m_WordWrap);
        EXPECT_EQ(0, wrapped.m_VerticalAlignment);
        EXPECT_EQ(1, wrapped.m_WordWrap);
        capture.ExpectNone();
    }

    TEST_F(WindowImplForGSTest, AScrollBarIsOneLayeredItemStretchedAlongItsAxis)
    {
        struct Case
        {
            int orientation;
            BrushDrawMode stretch;
        };
        // Both passes use the same tall area of 20 by 200, so the stretch direction has to follow
        // the orientation and not the shape.
        for (const Case& k : {Case{1, BrushDrawMode::StretchVertical}, Case{0, BrushDrawMode::StretchHorizontal}})
        {
            ScrollBar bar(u"Bar", k.orientation);
            bar.SetArea(Rectangle(0, 0, 20, 200));
            bar.maximum = 100;
            bar.pageSize = 10;
            bar.Paint(Point());
            EXPECT_EQ(1, g_WindowPainter.GetLayeredItemCount());
            EXPECT_EQ(1, g_WindowPainter.GetPaintItemCount());
            // Brush 0 covers the whole bar, brush 1 is the thumb and brush 2 the thumb's overlay.
            // The first two stretch along the axis, and the remaining three are centred.
            const std::vector<BrushDrawMode> expected{k.stretch, k.stretch, BrushDrawMode::Centered,
                                                      BrushDrawMode::Centered, BrushDrawMode::Centered};
            EXPECT_EQ(expected, QueuedDrawModes());
            EXPECT_EQ(Rectangle(0, 0, 20, 200), g_WindowPainter.GetBrushInfo(0)->area);
            g_WindowPainter.Flush();
        }
        capture.ExpectNone();
    }

    TEST_F(WindowImplForGSTest, ATextEntryDrawsItsSelectionOnlyWhenItHasWidthAndItsCaretWhenFocused)
    {
        Dialog dialog;
        TextEntry entry(u"Entry");
        dialog.AddChild(&entry);
        entry.SetArea(Rectangle(0, 0, 200, 20));
        entry.SetText(u"abc");

        struct Case
        {
            bool isFocused;
            int anchor;
            int rectangles;
            int borders;
        };
        // Caret 3: an anchor of 3 selects nothing.
        for (const Case& k : {Case{true, 3, 1, 0}, Case{true, 1, 2, 1}, Case{false, 1, 0, 0}})
        {
            dialog.focusIndex = k.isFocused ? 0 : -1;
            entry.anchor = k.anchor;
            impl.PaintTextEntry(&entry);
            EXPECT_EQ(k.rectangles, g_WindowPainter.GetRectangleCount()) << k.isFocused << k.anchor;
            EXPECT_EQ(k.borders, g_WindowPainter.GetRectangleBorderCount()) << k.isFocused << k.anchor;
            EXPECT_EQ(4, g_WindowPainter.GetFontTextCount());
            EXPECT_EQ(1, g_WindowPainter.GetBrushCount()) << "the backdrop";
            EXPECT_EQ(BrushDrawMode::Stretch, g_WindowPainter.GetBrushInfo(0)->drawMode);
            EXPECT_EQ(k.isFocused, g_WindowPainter.GetBrushInfo(0)->isFocused);
            g_WindowPainter.Flush();
        }
        // entry is declared after dialog and so is destroyed first. Detaching it here keeps dialog
        // from holding a child that no longer exists.
        dialog.RemoveChild(&entry);
        capture.ExpectNone();
    }

    TEST_F(WindowImplForGSTest, ASelectedLineIsHighlighted)
    {
        const Color savedHighlight = g_HUDColor.highlight;
        g_HUDColor.highlight = Color(0.5f, 0.25f, 1.0f, 0.8f);
        TextList list(u"List", 3, false, false);
        list.SetArea(Rectangle(0, 0, 100, 100));
        list.alpha = 0.5f;
        list.AddItem(TextListItem(u"first", Color(0.0f, 1.0f, 0.0f, 1.0f), false));
        list.AddItem(TextListItem(u"second", 1));
        list.SetItemSelected(1, true);

        impl.PaintTextListItem(&list, 0, Rectangle(0, 0, 100, 17));
        impl.PaintTextListItem(&list, 1, Rectangle(0, 17, 100, 34));
        ASSERT_EQ(2, g_WindowPainter.GetFontTextCount());
        // Two lines were painted but one brush was queued, so the unselected line gets no
        // backdrop.
        EXPECT_EQ(1, g_WindowPainter.GetBrushCount()) << "the selected backdrop";
        const FontTextInfo* first = g_WindowPainter.GetFontTextInfo(0);
        const FontTextInfo* second = g_WindowPainter.GetFontTextInfo(1);
        // The item keeps its own colour, and its alpha is multiplied by the list's: 1.0 * 0.5 =
        // 0.5.
        EXPECT_EQ(Color(0.0f, 1.0f, 0.0f, 0.5f), first->colour);
        EXPECT_EQ(Rectangle(8, 0, 100, 17), first->area) << "offset by itemTextOffsetFromLeft";
        // A selected line takes the highlight colour, faded by the list in the same way: 0.8 * 0.5
        // = 0.4.
        EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.4f), second->colour);
        EXPECT_EQ(std::u16string(u"second"), second->text.Get());
        g_HUDColor.highlight = savedHighlight;
        capture.ExpectNone();
    }

    TEST_F(WindowImplForGSTest, UnsupportedOperationsAndWritesOnlyReport)
    {
        // The call has to return normally even for a null button, leaving the single report
        // "false".
        impl.PaintButton(nullptr);
        capture.Expect({u"false"});
        EXPECT_EQ(&WindowImplForGS::Get(), &WindowImplForGS::Get());
    }
    namespace
    {
        // Builds one brush entry for a set file. A null margins leaves out both margin blocks, as
        // for the "Simple" brushes below. Otherwise the text is inserted as it stands, so it must
        // bring its own tabs and line ends.
        std::string BrushText(const char* name, const char* content, const char* margins)
        {
            std::string text = std::string("brush\r\n\tname \"") + name + "\"\r\n\tcontent \"" + content + "\"\r\n";
            if (margins != nullptr)
            {
                text += std::string("\tstretchMargins\r\n\t\tleft 0\r\n\t\tright 0\r\n\t\ttop 0\r\n\t\tbottom 0\r\n") +
                        "\tcontentMargins\r\n" + margins;
            }
            return text + "\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
    }

    TEST_F(WindowImplForGSTest, TheThumbReachesPastItsAreaByItsBrushsMarginsAndDraggingSwapsBrushes)
    {
        data.AddTexture("Skin.dds");
        // The file opens with a UTF-8 byte order mark. The hex escape ends before the T because T
        // is no hex digit. brushCount has to match the number of BrushText entries that follow.
        const std::string set = std::string("\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 3\r\n") +
                                BrushText("Thumb", "Margins",
                                          "\t\tleft 1\r\n\t\tright 2\r\n\t\ttop 3\r\n\t\tbottom 4\r\n") +
                                BrushText("ThumbDragging", "Simple", nullptr) + BrushText("Overlay", "Simple", nullptr);
        data.Folder().WriteBytes("Skin.brushes", set);
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        ASSERT_TRUE(brushes.AddBrushSet(data.Folder().Path("Skin.brushes").c_str()).Read());
        // Both definitions get the same brushes, so a difference between the cases comes from the
        // orientation or the dragging, not from the skin.
        for (ScrollBarDef* def : {&impl.GetDef().verticalScrollBarDef, &impl.GetDef().horizontalScrollBarDef})
        {
            def->thumb = BrushRef(u"Thumb");
            def->thumbDragging = BrushRef(u"ThumbDragging");
            def->thumbOverlayDragging = BrushRef(u"Overlay");
        }
        Brush* thumb = brushes.FindBrush(u"Thumb");
        Brush* dragging = brushes.FindBrush(u"ThumbDragging");
        Brush* overlay = brushes.FindBrush(u"Overlay");
        ASSERT_NE(nullptr, thumb);

        struct Case
        {
            int orientation;
            bool isDragging;
            Rectangle thumbArea;
            Brush* thumbBrush;
            Brush* overlayBrush;
        };
        const Rectangle area(10, 20, 30, 40);
        // The thumb's margins are left 1, right 2, top 3, bottom 4, and they count along the bar's
        // axis alone. Vertical: 20 - 3 = 17 and 40 + 4 = 44. Horizontal: 10 - 1 = 9 and 30 + 2 =
        // 32. The dragging brush has no margins, so the area stays as given.
        const Case cases[] = {
            {1, false, Rectangle(10, 17, 30, 44), thumb, nullptr},
            {0, false, Rectangle(9, 20, 32, 40), thumb, nullptr},
            {1, true, area, dragging, overlay},
        };
        ScrollBar bar(u"Bar", 1);
        for (const Case& k : cases)
        {
            bar.orientation = k.orientation;
            impl.PaintScrollBar(&bar, k.isDragging, area, Rectangle(), Rectangle());
            // Five entries are queued even when the overlay's brush is null, which keeps the thumb
            // at index 1 and the overlay at index 2 in all the cases.
            ASSERT_EQ(5, g_WindowPainter.GetBrushCount());
            EXPECT_EQ(k.thumbArea, g_WindowPainter.GetBrushInfo(1)->area) << k.orientation << k.isDragging;
            EXPECT_EQ(k.thumbBrush, g_WindowPainter.GetBrushInfo(1)->brush);
            EXPECT_EQ(area, g_WindowPainter.GetBrushInfo(2)->area) << "the overlay over the thumb itself";
            EXPECT_EQ(k.overlayBrush, g_WindowPainter.GetBrushInfo(2)->brush);
            g_WindowPainter.Flush();
        }
        // The brush system belongs to the global core, so the set would otherwise stay loaded for
        // later tests. The loop has already flushed the queue, whose entries point at these
        // brushes.
        brushes.ClearAllBrushSets();
        capture.ExpectNone();
    }
}
