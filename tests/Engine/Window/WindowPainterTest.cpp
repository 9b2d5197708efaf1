// The window painter: queuing, layered runs, the stores' limits, brush state
// choice, render modes, the overlays and the log. Most tests use a painter
// of their own (the overflow warning is once per painter) and read the log
// file, which names every item drawn; no device is needed for that.

#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/PaintButtonBrushes.h"
#include "Engine/Window/WindowPainter.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Log = std::vector<std::string>;

        // Every state gets the same pixel box, so a test that must tell states apart changes one
        // of them. The name is what the log and the overlays print.
        Brush Named(const char16_t* name)
        {
            Brush brush;
            brush.name = name;
            for (int state = 0; state < Brush::STATE_COUNT; ++state)
            {
                brush.states[state].pixelBox = Rectangle(0, 0, 16, 16);
            }
            return brush;
        }

        // A painter of its own whose flushes write to a log file.
        struct LoggedPainter
        {
            Kvar::Test::TempFolder folder;
            std::unique_ptr<WindowPainter> painter = std::make_unique<WindowPainter>();

            // The item lines of one flush (the counts block left out).
            Log Flush(bool withCounts = false)
            {
                // The file is opened anew for each flush, so the lines returned belong to that
                // flush alone. It is closed before it is read back, which makes sure that all
                // written text has reached the disk.
                File* file = g_FileSystem.Open(folder.Path("paint.log").c_str(), FileAccess::Write,
                                               FileTranslation::Text);
                painter->SetLogFile(file);
                painter->Flush();
                painter->EndFrame();
                g_FileSystem.Close(file);
                const std::string bytes = folder.ReadBytes("paint.log");
                Log lines;
                size_t start = 3; // the byte-order mark
                while (start < bytes.size())
                {
                    // Text translation ends lines with "\r\n". The loop counts on every line, the
                    // last one included, having that ending; blank lines come back as empty
                    // strings.
                    const size_t end = bytes.find("\r\n", start);
                    lines.push_back(bytes.substr(start, end - start));
                    start = end + 2;
                }
                if (!withCounts)
                {
                    // The block is 11 lines: a blank, the title, eight counts and another blank.
                    // It is written for an empty flush too, which then leaves an empty list here.
                    lines.erase(lines.begin(), lines.begin() + 11);
                }
                return lines;
            }

            // Stores the text record without queuing a paint item, and returns the index that a
            // layer refers to. The text is drawn only through the layered item that holds this
            // index.
            int StoreText(const char16_t* text)
            {
                FontTextInfo info;
                info.text = text;
                return painter->AddFontTextInfo(info);
            }

            // Builds a two-layer item, the backdrop as layer 0 and the text as layer 1. Both
            // records are stored first because a layer holds just a kind and an index.
            // Neighbouring items with an equal key form one run.
            void AddButton(int key, Brush& backdrop, const char16_t* text)
            {
                LayeredItem item;
                item.Reset(key);
                item.Add(LayeredItem::SubBrush,
                         painter->AddBrushInfo(BrushInfo(&backdrop, Rectangle(0, 0, 10, 10), Color(1, 1, 1, 1),
                                                         BrushDrawMode::Centered)));
                item.Add(LayeredItem::SubFontText, StoreText(text));
                painter->AddLayeredItem(item);
            }
        };

        // Stands in for the real input while it is in scope and puts the earlier one back when it
        // goes. Scopes of this kind must therefore end in the reverse order of their creation.
        struct ScriptedInput final : InputState
        {
            // Members are initialised in the order they are declared, so the cursor and the button
            // already have their values when this object is installed through the last member.
            ScriptedInput() : previous(InputState::Install(this)) {}
            ~ScriptedInput() { InputState::Install(previous); }
            Point GetCursorPosition() const override { return cursor; }
            // Only button 0 can be held down; any other button reads as up.
            bool IsCursorButtonDown(int button) const override { return button == 0 && isPrimaryDown; }
            bool IsShiftHeld() const override { return false; }

            Point cursor{-1, -1};
            bool isPrimaryDown = false;
            const InputState* previous;
        };
    }

    TEST(WindowPainter, LayeredItemsOfOneKeyAreDrawnLayerByLayer)
    {
        Kvar::Test::ReportCapture capture;
        LoggedPainter p;
        Brush a = Named(u"BackdropA");
        Brush b = Named(u"BackdropB");
        Brush c = Named(u"BackdropC");

        // Two neighbours with key 7 form one run, so both backdrops are drawn before both texts.
        // Drawn item by item, the order would be BackdropA, TextA, BackdropB, TextB.
        p.AddButton(7, a, u"TextA");
        p.AddButton(7, b, u"TextB");
        EXPECT_EQ((Log{"Brush:BackdropA (NULL)", "Brush:BackdropB (NULL)", "FontText:TextA", "FontText:TextB"}),
                  p.Flush());

        // Another key between two of one key: three runs of one.
        p.AddButton(7, a, u"TextA");
        p.AddButton(8, b, u"TextB");
        p.AddButton(7, c, u"TextC");
        // If the two items of key 7 were joined across key 8, BackdropC would come before TextA.
        // Keeping them apart preserves the order in which the items were added.
        EXPECT_EQ((Log{"Brush:BackdropA (NULL)", "FontText:TextA", "Brush:BackdropB (NULL)", "FontText:TextB",
                       "Brush:BackdropC (NULL)", "FontText:TextC"}),
                  p.Flush());

        // Plain items break a run too, and are drawn in their place.
        p.AddButton(7, a, u"TextA");
        // This brush is an ordinary paint item with no key. It ends the run, so the second button
        // starts a new one after it.
        p.painter->AddBrush(&c, Rectangle(0, 0, 5, 5), Color(1, 1, 1, 1));
        p.AddButton(7, b, u"TextB");
        EXPECT_EQ((Log{"Brush:BackdropA (NULL)", "FontText:TextA", "Brush:BackdropC (NULL)", "Brush:BackdropB (NULL)",
                       "FontText:TextB"}),
                  p.Flush());
        capture.ExpectNone();
    }

    TEST(WindowPainter, ARunDrawsOnlyTheLayersEachItemHas)
    {
        Kvar::Test::ReportCapture capture;
        LoggedPainter p;
        Brush a = Named(u"A");
        Brush b = Named(u"B");

        // The run takes the first item's count: the second item's missing
        // layer draws nothing, and a third layer beyond the first's count is
        // not drawn.
        p.AddButton(1, a, u"TextA");
        // Has layer 0 only, so the run finds nothing for it in layer 1.
        LayeredItem shorter;
        shorter.Reset(1);
        shorter.Add(LayeredItem::SubBrush, p.painter->AddBrushInfo(BrushInfo(&b, Rectangle(), Color(), BrushDrawMode::Centered)));
        p.painter->AddLayeredItem(shorter);
        LayeredItem longer;
        longer.Reset(1);
        longer.Add(LayeredItem::SubFontText, p.StoreText(u"One"));
        longer.Add(LayeredItem::SubFontText, p.StoreText(u"Two"));
        longer.Add(LayeredItem::SubFontText, p.StoreText(u"Three"));
        p.painter->AddLayeredItem(longer);
        // Layers are matched by position and not by kind. Layer 0 gives A, B and One; layer 1
        // gives TextA, nothing for the shorter item, and Two. The first item has two layers, so
        // Three is never reached.
        EXPECT_EQ((Log{"Brush:A (NULL)", "Brush:B (NULL)", "FontText:One", "FontText:TextA", "FontText:Two"}),
                  p.Flush());

        // A layer whose record a full store refused (-1) draws nothing.
        LayeredItem refused;
        refused.Reset(2);
        // Index -1 is what the store functions return when they are full. The layer still takes
        // its place in the item, and the one after it is drawn as usual.
        refused.Add(LayeredItem::SubFontText, -1);
        refused.Add(LayeredItem::SubFontText, p.StoreText(u"Kept"));
        p.painter->AddLayeredItem(refused);
        EXPECT_EQ((Log{"FontText:Kept"}), p.Flush());
        capture.ExpectNone();
    }

    TEST(WindowPainter, FullStoresDropItemsAndTheFirstOverflowWarnsOnce)
    {
        Kvar::Test::ReportCapture capture;
        // A fresh painter is needed because the warning comes once per painter; one that had
        // already warned would stay silent below.
        WindowPainter painter;
        // Records without a brush: counted and stored, drawn as nothing.
        Brush* const brush = nullptr;
        // Stops one short of the limit at 3999 brushes. The rectangle that follows is then paint
        // item 4000, and one brush slot is still free.
        for (int i = 0; i < WindowPainter::MAX_BRUSHES - 1; ++i)
        {
            painter.AddBrush(brush, Rectangle(), Color());
        }
        painter.AddRectangle(Rectangle(), Color(), nullptr);
        EXPECT_EQ(4000, painter.GetPaintItemCount());

        // The 4001st paint item: its record is stored, the item silently dropped.
        painter.AddRectangle(Rectangle(), Color(), nullptr);
        // The record store and the paint item queue fill up separately: the second rectangle has
        // its record although no paint item refers to it.
        EXPECT_EQ(2, painter.GetRectangleCount());
        EXPECT_EQ(4000, painter.GetPaintItemCount());
        // Takes the last brush slot. The paint item is dropped again, but a full queue gives no
        // warning, so nothing has been reported up to here.
        painter.AddBrush(brush, Rectangle(), Color());
        EXPECT_EQ(4000, painter.GetBrushCount());
        capture.ExpectNone();

        // The 4001st BrushInfo is refused with the warning...
        EXPECT_EQ(-1, painter.AddBrushInfo(BrushInfo()));
        capture.Expect({u"*** Warning: WindowPainter has run out of space for BrushInfo ***\n"});
        // ... and no store warns again in the painter's life.
        painter.AddBrush(brush, Rectangle(), Color());
        // The loop runs to the limit inclusive, 201 calls, and the last text finds no room. The
        // count stays at 200 and nothing is reported, since the one warning has been used.
        for (int i = 0; i <= WindowPainter::MAX_FONT_TEXTS; ++i)
        {
            painter.AddFormattedText(u"t", Rectangle(), -1, 0, 0, Color());
        }
        EXPECT_EQ(200, painter.GetFontTextCount());
        // Empties the stores and the queue, so the additive brushes below meet their own limit of
        // 10 and not a queue that is already full. The flush does not bring the warning back.
        painter.Flush();
        for (int i = 0; i <= WindowPainter::MAX_ADDITIVE_BRUSHES; ++i)
        {
            painter.AddBrushAdditiveItem(BrushInfo());
        }
        EXPECT_EQ(10, painter.GetAdditiveBrushCount());
        painter.Flush();
        capture.ExpectNone();
    }

    TEST(WindowPainter, AFlushEmptiesEveryStoreAndLeavesTheRenderMode)
    {
        Kvar::Test::ReportCapture capture;
        LoggedPainter p;
        Brush brush = Named(u"B");
        p.painter->AddBrush(&brush, Rectangle(0, 0, 4, 4), Color(1, 1, 1, 1));
        p.painter->AddBrushAdditiveItem(BrushInfo(&brush, Rectangle(), Color(), BrushDrawMode::Tiled));
        p.painter->AddFormattedText(u"Label", Rectangle(), -1, 0, 0, Color());
        p.painter->AddRectangle(Rectangle(0, 0, 2, 2), Color(), nullptr);
        p.painter->AddRectangleBorder(Rectangle(0, 0, 8, 8), Color(), 2);
        const Vector2 points[] = {{0, 0}, {5, 5}};
        p.painter->AddLine(points, 2, Color());
        // Adds one paint item but also one brush and one text record. That is why the counts show
        // two brushes and two texts, while the paint items come to seven.
        p.AddButton(3, brush, u"Layered");
        // The item lines follow the order of adding. An additive brush is logged just like a plain
        // one, so the second "Brush:B" is the additive one and the third is the button's backdrop.
        EXPECT_EQ((Log{"", "WindowPainter -> Flush", "PaintItems      : 7", "LayeredItems    : 1",
                       "Brushes         : 2", "BrushesAdditive : 1", "FontText        : 2", "Rectangle       : 1",
                       "RectangleBorder : 1", "Line            : 1", "", "Brush:B (NULL)", "Brush:B (NULL)",
                       "FontText:Label", "Rectangle", "RectangleBorder", "Line", "Brush:B (NULL)",
                       "FontText:Layered"}),
                  p.Flush(true));
        const WindowPainter& painter = *p.painter;
        // The values are all read once, after the flush, when the list is built. The render mode
        // is among them because 0 is also what it must return to.
        for (const int count : {painter.GetPaintItemCount(), painter.GetLayeredItemCount(), painter.GetBrushCount(),
                                painter.GetAdditiveBrushCount(), painter.GetFontTextCount(),
                                painter.GetRectangleCount(), painter.GetRectangleBorderCount(), painter.GetLineCount(),
                                painter.GetRenderMode()})
        {
            EXPECT_EQ(0, count);
        }
        // Whatever batch or line drawing the flush started must be ended by it, or the next user
        // of the shared primitive drawer would find it still running.
        EXPECT_FALSE(g_Prim2D.IsStarted());
        EXPECT_FALSE(g_Prim2D.HasStartedLines());
        // An empty flush draws nothing and starts nothing.
        EXPECT_EQ(Log{}, p.Flush());
        capture.ExpectNone();
    }

    TEST(WindowPainter, TheBrushStateFollowsTheCursorAndTheFlags)
    {
        WindowPainter painter;
        struct Case
        {
            const char* name;
            Point cursor;
            bool isButtonDown;
            bool isEnabled;
            bool isFocused;
            bool isHighlighted;
            int expected;
        };
        // The cases fix an order of precedence. Disabled wins over everything; then a cursor
        // strictly inside or the highlight gives Pressed or CursorOver, depending on the button;
        // then comes Focused, and Normal is left for the rest. With the area 10..20 in both
        // directions, x 10 and y 20 lie on an edge and count as outside.
        const Case cases[] = {
            {"strictly inside", {15, 15}, false, true, false, false, BrushState::CursorOver},
            {"inside, button held", {15, 15}, true, true, true, false, BrushState::Pressed},
            {"on the left edge", {10, 15}, false, true, false, false, BrushState::Normal},
            {"on the bottom edge, focused", {15, 20}, true, true, true, false, BrushState::Focused},
            {"away, highlighted", {50, 50}, false, true, true, true, BrushState::CursorOver},
            {"away, highlighted, button held", {50, 50}, true, true, false, true, BrushState::Pressed},
            {"disabled under the cursor", {15, 15}, true, false, true, true, BrushState::Disabled},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The cursor and the button state reach the painter here, so this has to come before
            // the state is chosen.
            painter.StartFrame(c.cursor, c.isButtonDown);
            // The brush is null on purpose: the choice is made from the area, the flags and the
            // frame's input alone.
            BrushInfo info(nullptr, Rectangle(10, 10, 20, 20), Color(), BrushDrawMode::Centered);
            info.isEnabled = c.isEnabled;
            info.isFocused = c.isFocused;
            info.isHighlighted = c.isHighlighted;
            EXPECT_EQ(c.expected, painter.ChooseBrushState(info));
        }
    }

    TEST(WindowPainter, OverlaysListBrushesUnderTheCursorAndEveryBrushDrawn)
    {
        Kvar::Test::ReportCapture capture;
        WindowPainter painter;
        Brush under = Named(u"Under");
        // Only the CursorOver state gets this box, so the texture numbers in the overlay text show
        // which state was really drawn.
        under.states[BrushState::CursorOver].pixelBox = Rectangle(4, 8, 20, 40);
        Brush away = Named(u"Away");
        DebugTextRender::StringList underCursor;
        DebugTextRender::StringList rendered;
        painter.StartFrame(Point(15, 15), false);
        // The painter adds to these two lists as it draws, so they must stay alive until the frame
        // has ended.
        painter.SetBrushOverlays(&underCursor, &rendered);
        painter.AddBrush(&under, Rectangle(10, 10, 30, 25), Color());
        painter.AddBrush(&away, Rectangle(100, 100, 110, 110), Color());
        painter.AddBrush(nullptr, Rectangle(10, 10, 30, 25), Color()); // draws nothing
        painter.Flush();
        painter.EndFrame();
        ASSERT_EQ(1, underCursor.Size());
        // Both boxes are printed as left, top, width and height. The area 10,10,30,25 becomes
        // 10,10,20,15, and the pixel box 4,8,20,40 becomes 4,8,16,32.
        EXPECT_EQ(std::u16string(u"Under(CursorOver) Area[10,10,20,15] Tex[4,8,16,32]"), underCursor[0].text.Get());
        ASSERT_EQ(2, rendered.Size());
        // The list of drawn brushes keeps the order of drawing, so the brush away from the cursor
        // is second. The null brush appears in neither list.
        EXPECT_EQ(std::u16string(u"Away(Normal) Area[100,100,10,10] Tex[0,0,16,16]"), rendered[1].text.Get());
        // After the frame the overlays are gone.
        painter.AddBrush(&under, Rectangle(10, 10, 30, 25), Color());
        painter.Flush();
        // This brush would have been the third entry. The count stays at 2 because EndFrame
        // detached the lists, though their contents remain readable.
        EXPECT_EQ(2, rendered.Size());
        capture.ExpectNone();
    }

    TEST(WindowPainter, RenderModesSwitchOnlyWhenTheKindChanges)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingDeviceSetup setup;
        // Both effects, the alpha-blended and the additive one, are described with a technique and
        // a texture parameter before the scope below is created from the setup.
        for (const char16_t* effect : {u"Prim2D.fx", u"Prim2DAdditive.fx"})
        {
            setup.effects[effect] =
                Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
        }
        Kvar::Test::RecordingDeviceScope scope({&g_PipelineEffectSystem, &g_Prim2D}, setup);
        // Drops whatever was logged while the systems started, so the log holds only what the
        // painter causes.
        scope.Device().ClearLog();
        WindowPainter painter;
        Brush brush = Named(u"B");
        painter.AddBrush(&brush, Rectangle(0, 0, 16, 16), Color(1, 1, 1, 1));
        painter.AddBrush(&brush, Rectangle(0, 0, 16, 16), Color(1, 1, 1, 1));
        painter.AddBrushAdditiveItem(BrushInfo(&brush, Rectangle(0, 0, 16, 16), Color(1, 1, 1, 1), BrushDrawMode::Centered));
        // Comes after the additive brush, so the painter has to go back to the first effect. That
        // accounts for the third Begin and End pair.
        painter.AddRectangleBorder(Rectangle(0, 0, 8, 8), Color(1, 1, 1, 1), 1);
        painter.Flush();
        Log effectCalls;
        for (const std::string& line : scope.Device().Log())
        {
            // Keeps just the start and end of each effect. Other device calls may come between
            // them without upsetting the comparison.
            if (line.ends_with(".fx.Begin") || line.ends_with(".fx.End"))
            {
                effectCalls.push_back(line);
            }
        }
        // The two alpha-blended brushes share one batch.
        EXPECT_EQ((Log{"Prim2D.fx.Begin", "Prim2D.fx.End", "Prim2DAdditive.fx.Begin", "Prim2DAdditive.fx.End",
                       "Prim2D.fx.Begin", "Prim2D.fx.End"}),
                  effectCalls);
        capture.ExpectNone();
    }

    TEST(WindowPainter, ButtonBrushesAreBackdropContentAndOverlay)
    {
        Kvar::Test::ReportCapture capture;
        // The held button is read from the installed input, while the cursor is passed to the
        // function as an argument. A case therefore sets the one here and hands over the other.
        ScriptedInput input;
        Brush backdrop = Named(u"Backdrop");
        Brush selectedBackdrop = Named(u"SelectedBackdrop");
        Brush overlay = Named(u"Overlay");
        Brush selectedOverlay = Named(u"SelectedOverlay");
        Brush content = Named(u"Content");
        const Rectangle area(10, 10, 50, 30);
        struct Case
        {
            const char* name;
            bool isSelected;
            Point cursor;
            bool isPrimaryDown;
            const char16_t* backdrop;
            Rectangle contentArea;
        };
        // The content area is the button's area moved by the offset (2, 3): 10,10,50,30 becomes
        // 12,13,52,33. When the button is selected or pressed, (1, 2) is added on top, giving
        // 13,15,53,35. The edge case has x 10, which is the left edge and so not inside.
        const Case cases[] = {
            {"plain", false, {20, 20}, false, u"Backdrop", {12, 13, 52, 33}},
            {"selected: pressed offset too", true, {0, 0}, false, u"SelectedBackdrop", {13, 15, 53, 35}},
            {"pressed under the cursor", false, {20, 20}, true, u"Backdrop", {13, 15, 53, 35}},
            {"held on the edge is not pressed", false, {10, 20}, true, u"Backdrop", {12, 13, 52, 33}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            input.isPrimaryDown = c.isPrimaryDown;
            PaintButtonBrushes(area, c.cursor, c.isSelected, false, true, 0.5f, &selectedBackdrop, &backdrop,
                               &selectedOverlay, &overlay, &content, Color(1, 0, 0, 1), Point(2, 3), Point(1, 2));
            // Stops the test if the count is wrong, since the next lines index the first three
            // paint items directly.
            ASSERT_EQ(3, g_WindowPainter.GetPaintItemCount());
            // A paint item holds an index into the store for its kind; for these three, that is
            // the brush store.
            const BrushInfo* first = g_WindowPainter.GetBrushInfo(g_WindowPainter.GetPaintItems()[0].index);
            const BrushInfo* second = g_WindowPainter.GetBrushInfo(g_WindowPainter.GetPaintItems()[1].index);
            const BrushInfo* third = g_WindowPainter.GetBrushInfo(g_WindowPainter.GetPaintItems()[2].index);
            ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
            EXPECT_EQ(std::u16string(c.backdrop), first->brush->name.Get());
            EXPECT_EQ(area, first->area);
            EXPECT_EQ(Color(1, 1, 1, 0.5f), first->colour);
            // The button is painted as disabled and focused. Only the backdrop takes on the
            // disabled state; the content and the overlay stay enabled. The 0.5 likewise ends up
            // as the alpha of the backdrop, while the content keeps the colour it was given.
            EXPECT_FALSE(first->isEnabled);
            EXPECT_TRUE(first->isFocused);
            EXPECT_EQ(&content, second->brush);
            EXPECT_EQ(c.contentArea, second->area);
            EXPECT_EQ(Color(1, 0, 0, 1), second->colour);
            EXPECT_TRUE(second->isEnabled);
            EXPECT_EQ(c.isSelected ? &selectedOverlay : &overlay, third->brush);
            EXPECT_TRUE(third->isEnabled);
            EXPECT_EQ(BrushDrawMode::Centered, third->drawMode);
            // The global painter keeps its queue between cases, so without this the next case
            // would count six items and not three.
            g_WindowPainter.Flush();
        }
        // Without content only the backdrop and the overlay.
        PaintButtonBrushes(area, Point(), false, true, false, 1.0f, nullptr, &backdrop, nullptr, &overlay, nullptr,
                           Color(), Point(), Point());
        // A null content brush adds no paint item at all. The selected brushes may be null here
        // because the button is not selected.
        EXPECT_EQ(2, g_WindowPainter.GetPaintItemCount());
        g_WindowPainter.Flush();
        capture.ExpectNone();
    }

    // The entity layer builds its layered icons against the global painter:
    // a brush is stored there and becomes the next brush layer; a reset item
    // has no layer and every slot back at (-1, -1).
    TEST(WindowPainter, ALayeredItemStoresItsBrushesWithTheGlobalPainter)
    {
        Kvar::Test::ReportCapture capture;
        Brush icon = Named(u"Icon");
        LayeredItem item;
        // Gives the item its key and empties it, so the two brushes below become layers 0 and 1.
        item.Reset(3);
        item.AddBrush(BrushInfo(&icon, Rectangle(0, 0, 8, 8), Color(1, 1, 1, 1), BrushDrawMode::Centered));
        item.AddBrush(BrushInfo(&icon, Rectangle(2, 2, 4, 4), Color(1, 1, 1, 1), BrushDrawMode::Centered));
        ASSERT_EQ(item.subItems.Size(), 2);
        EXPECT_EQ(item.subItems[0].kind, LayeredItem::SubBrush);
        EXPECT_EQ(item.subItems[1].kind, LayeredItem::SubBrush);
        // The layer holds an index into the global painter's store, so the record is looked up
        // there. The second area, 2,2,4,4, differs from the first to show that each layer has its
        // own record.
        ASSERT_NE(g_WindowPainter.GetBrushInfo(item.subItems[1].index), nullptr);
        EXPECT_EQ(g_WindowPainter.GetBrushInfo(item.subItems[1].index)->area, Rectangle(2, 2, 4, 4));

        item.Reset(4);
        EXPECT_EQ(item.key, 4);
        EXPECT_EQ(item.subItems.Size(), 0);
        for (int i = 0; i < LayeredItem::MAX_SUB_ITEMS; ++i)
        {
            // The array is empty after the reset, so its slots are reached through the raw data.
            // Every slot is checked, not just the two that were used.
            EXPECT_EQ(item.subItems.GetData()[i].kind, -1) << i;
            EXPECT_EQ(item.subItems.GetData()[i].index, -1) << i;
        }

        // Twenty layers at most: the twenty-first is reported and left out.
        for (int i = 0; i <= LayeredItem::MAX_SUB_ITEMS; ++i)
        {
            // Runs 21 times on an item that was just reset: the first 20 calls fill it, and the
            // last one trips the array's size check.
            item.AddBrush(BrushInfo(&icon, Rectangle(0, 0, 8, 8), Color(1, 1, 1, 1), BrushDrawMode::Centered));
        }
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(item.subItems.Size(), LayeredItem::MAX_SUB_ITEMS);
        // The item itself was never queued, but its brush records are in the global painter. They
        // are cleared here so that later tests start with empty stores.
        g_WindowPainter.Flush();
    }
}
