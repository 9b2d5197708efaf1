/*
 * Builds the market page out of five child windows, for metal, crystal, the graph and the two
 * prices, and paints the pictures, title and bucket description around them. All of its layout
 * sits in def, which Read() fills after the base class has read its own keys from the same
 * archive. The areas in def are relative to the page, so the paint methods move them to the page's
 * top left corner each time. Colours take the page's alpha, so its own painting fades as a whole.
 */
#include "Game/Window/Screens/MarketContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        constexpr int MARKET_PAGE_TEXT_ALIGNMENT = 2;

        // Works on a copy, so the areas in def stay relative and can be used again for the next
        // frame. Moving (10, 10, 50, 30) by (100, 200) gives (110, 210, 150, 230).
        Rectangle PageMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void MarketContentWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"metalPictureArea", metalPictureArea);
        io.IntRect(u"crystalPictureArea", crystalPictureArea);
        io.IntRect(u"titleArea", titleArea);
        io.IntRect(u"titleTextArea", titleTextArea);
        io.SingleLine(u"metalPictureBrush", metalPictureBrush);
        io.SingleLine(u"crystalPictureBrush", crystalPictureBrush);
        io.SingleLine(u"titleBackdrop", titleBackdrop);
        io.SingleLine(u"titleOverlay", titleOverlay);
        io.Enum(u"titleFont", titleFont, FontID{});
        io.String(u"titleString", titleString);
        // The nested definitions belong to the child windows. What metal and crystal have in
        // common is in the shared ones, so it is written once in the data.
        io.Object(u"sharedResourceWindowDef", sharedResourceWindowDef);
        io.Object(u"metalWindowDef", metalWindowDef);
        io.Object(u"crystalWindowDef", crystalWindowDef);
        io.Object(u"graphWindowDef", graphWindowDef);
        io.Object(u"sharedPriceWindowDef", sharedPriceWindowDef);
        io.Object(u"metalPriceWindowDef", metalPriceWindowDef);
        io.Object(u"crystalPriceWindowDef", crystalPriceWindowDef);
        io.IntRect(u"bucketDescArea", bucketDescArea);
        io.String(u"bucketDescText", bucketDescText);
        io.Enum(u"bucketDescFont", bucketDescFont, FontID{});
    }

    // The definition is only ever read; a call to write it fails the check.
    void MarketContentWindow::Def::Write(Archive&) { Verify(false); }

    // The child windows are built on parts of def, whose values arrive only later with Read().
    // Metal and crystal get the same shared definition and differ in their own definition and
    // their Resource value, so a change to a shared one concerns both.
    MarketContentWindow::MarketContentWindow(MarketScreenInfoCard* card)
        : FixedIconAndTextTabContentWindow(u"MarketContentWindow"),
          metalWindow(u"metalWindow", def.sharedResourceWindowDef, def.metalWindowDef, Resource::Metal, card),
          crystalWindow(u"crystalWindow", def.sharedResourceWindowDef, def.crystalWindowDef, Resource::Crystal, card),
          graphWindow(def.graphWindowDef),
          metalPriceWindow(u"metalPriceWindow", def.sharedPriceWindowDef, def.metalPriceWindowDef, Resource::Metal, card),
          crystalPriceWindow(u"crystalPriceWindow", def.sharedPriceWindowDef, def.crystalPriceWindowDef, Resource::Crystal,
                             card)
    {
        AddChild(&metalWindow);
        AddChild(&crystalWindow);
        AddChild(&graphWindow);
        AddChild(&metalPriceWindow);
        AddChild(&crystalPriceWindow);
    }

    MarketContentWindow::~MarketContentWindow()
    {
        // Taken out in the reverse of the order they were added, before the members themselves are
        // destroyed.
        RemoveChild(&crystalPriceWindow);
        RemoveChild(&metalPriceWindow);
        RemoveChild(&graphWindow);
        RemoveChild(&crystalWindow);
        RemoveChild(&metalWindow);
    }

    void MarketContentWindow::Read(Archive& archive)
    {
        // The base class reads the tab's keys first, then def reads the market's from the same
        // level of the archive, not from a nested object.
        FixedIconAndTextTabContentWindow::Read(archive);
        def.Read(archive);
    }

    void MarketContentWindow::Paint(const Point&)
    {
        const Point corner = area.GetTopLeft();
        // White at the page's alpha, used for each brush painted here.
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(def.metalPictureBrush.GetBrush(), PageMoved(def.metalPictureArea, corner), white);
        HUDWindowPaint::AddBrush(def.crystalPictureBrush.GetBrush(), PageMoved(def.crystalPictureArea, corner), white);
        // Moved once and used twice, so the backdrop and the overlay cover exactly the same area.
        // The title text has an area of its own.
        const Rectangle title = PageMoved(def.titleArea, corner);
        HUDWindowPaint::AddBrush(def.titleBackdrop.GetBrush(), title, white);
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(def.titleString.Get()), PageMoved(def.titleTextArea, corner),
                                         def.titleFont, MARKET_PAGE_TEXT_ALIGNMENT, 1, g_HUDColor.GetNormal(alpha));
        // Must follow the text, since later painting lies over earlier and the overlay belongs on
        // top of the title.
        HUDWindowPaint::AddBrush(def.titleOverlay.GetBrush(), title, white);
    }

    void MarketContentWindow::PaintContents(const Point&)
    {
        // The bucket description is painted apart from the title and in the highlight colour
        // instead of the normal one, but it is moved and faded the same way.
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(def.bucketDescText.Get()),
                                         PageMoved(def.bucketDescArea, area.GetTopLeft()), def.bucketDescFont,
                                         MARKET_PAGE_TEXT_ALIGNMENT, 1, g_HUDColor.GetHighlight(alpha));
    }
}
