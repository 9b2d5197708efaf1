/*
 * Reads the gift panel's definition and builds its three buttons from it, each with its own look
 * and resource but with the same press amounts. The buttons and the window refer into the
 * definition and to the page, so both must outlive the panel.
 */
#include "Game/Window/Screens/PlayerTradeResourcesWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/WindowPainter.h"

namespace Kvar
{
    void PlayerTradeResourcesWindow::SharedDef::Read(Archive& archive)
    {
        ArchiveReader(archive).Object(u"buttonPressAmount", buttonPressAmount);
    }

    void PlayerTradeResourcesWindow::SharedDef::Write(Archive&) { Verify(false); }

    void PlayerTradeResourcesWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"tradeResourceButtonSharedDef", tradeResourceButtonSharedDef);
        io.Object(u"tradeCreditsButtonDef", tradeCreditsButtonDef);
        io.Object(u"tradeMetalButtonDef", tradeMetalButtonDef);
        io.Object(u"tradeCrystalButtonDef", tradeCrystalButtonDef);
    }

    void PlayerTradeResourcesWindow::Def::Write(Archive&) { Verify(false); }

    // The buttons are initialised from the parameter def and not from m_Def, which is declared
    // after them and is not yet bound at that point.
    PlayerTradeResourcesWindow::PlayerTradeResourcesWindow(Def& def, const PlayerTradeResourceButton::Page& page)
        : Window(u"PlayerTradeResourcesWindow"),
          creditsButton(u"tradeCreditsButton", def.tradeCreditsButtonDef, def.tradeResourceButtonSharedDef.buttonPressAmount,
                        page, Resource::Credits),
          metalButton(u"tradeMetalButton", def.tradeMetalButtonDef, def.tradeResourceButtonSharedDef.buttonPressAmount, page,
                      Resource::Metal),
          crystalButton(u"tradeCrystalButton", def.tradeCrystalButtonDef,
                        def.tradeResourceButtonSharedDef.buttonPressAmount, page, Resource::Crystal),
          m_Def(def)
    {
        AddChild(&creditsButton);
        AddChild(&metalButton);
        AddChild(&crystalButton);
    }

    PlayerTradeResourcesWindow::~PlayerTradeResourcesWindow()
    {
        // The buttons are members and must be unlinked before they are destroyed; they go in the
        // reverse order of their adding.
        RemoveChild(&crystalButton);
        RemoveChild(&metalButton);
        RemoveChild(&creditsButton);
    }

    void PlayerTradeResourcesWindow::OnParentAreaChanged()
    {
        // The shift is made on a copy, so the definition keeps its parent-relative area and
        // repeated calls give the same result.
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerTradeResourcesWindow::Paint(const Point&)
    {
        // Without a backdrop brush nothing is drawn here; the buttons are children and do not
        // depend on it.
        if (Brush* brush = m_Def.backdrop.GetBrush())
        {
            g_WindowPainter.AddBrush(brush, area, GetColor());
        }
    }
}
