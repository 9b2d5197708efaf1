/*
 * Paints a free slot count for the local player and opens the economy card on hover.
 * SlotSummaryWindow does the shared work: its Paint asks the derived class for a text and a
 * warning flag through GetShown, then picks the colour. The derived classes differ in their
 * arithmetic, card mode and debug colour. The count is worked out anew on each paint, so nothing
 * has to be refreshed when slots change.
 */
#include "Game/HUD/ShipSlotSummaryWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EconomyInfoCard.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/WidgetPaint.h"

#include <cmath>

namespace Kvar
{
    SlotSummaryWindow::SlotSummaryWindow(const char16_t* windowName, EconomyInfoCard& card, int cardMode)
        : ScreenWindow(windowName), m_Card(card), m_CardMode(cardMode)
    {
    }

    void SlotSummaryWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.Enum(u"fontId", fontId, FontID{});
    }

    // The definition is only read; a call to write it is reported as an error and writes nothing.
    void SlotSummaryWindow::Write(Archive&) { Verify(false); }

    void SlotSummaryWindow::Paint(const Point& /*cursorPosition*/)
    {
        if (const IPlayer* player = HUDWindowPaint::LocalPlayer())
        {
            const Shown shown = GetShown(*player);
            const Color colour = shown.isWarning ? HUDWindowPaint::Named(HUDWindowPaint::RED, 1.0f)
                                                 : HUDWindowPaint::Named(HUDWindowPaint::WHITE, 1.0f);
            Color faded = colour;
            faded.a *= alpha;
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(shown.text.Get(), area, fontId, Font::GetTextFormatPreset1(), faded));
        }
        // Outside the player test, so the debug outline is requested even when there is no text.
        HUDWindowPaint::Outline(area, GetDebugColour());
    }

    bool SlotSummaryWindow::OnCursorOver(const Point& /*position*/)
    {
        m_Card.Show(m_CardMode, -1);
        return true;
    }

    ShipSlotSummaryWindow::ShipSlotSummaryWindow(EconomyInfoCard& card)
        : SlotSummaryWindow(u"ShipSlotSummaryWindow", card, EconomyInfoCard::ShipSlotsMode)
    {
    }

    SlotSummaryWindow::Shown ShipSlotSummaryWindow::GetShown(const IPlayer& player) const
    {
        // A copy: the record may change while the frame is painted.
        const PlayerEconomyShipSlots slots = player.GetShipSlotRecord();
        const float used = slots.GetUsedSupplySlots(UISimulationContext::UserInterface);
        Shown shown;
        // Rounding down keeps a small overrun visible: with a maximum of 10 and 10.5 used, the
        // text is "-1", where a plain cast would give 0.
        String::Format(shown.text, u"%d", int(std::floor(slots.maxSupplySlots - used)));
        // Compares the unrounded values, so 9.5 used of 10 shows "0" but stays white.
        shown.isWarning = slots.maxSupplySlots < used;
        return shown;
    }

    int ShipSlotSummaryWindow::GetDebugColour() const { return HUDWindowPaint::RED; }

    CapitalShipSlotSummaryWindow::CapitalShipSlotSummaryWindow(EconomyInfoCard& card)
        : SlotSummaryWindow(u"CapitalShipSlotSummaryWindow", card, EconomyInfoCard::CapitalShipSlotsMode)
    {
    }

    SlotSummaryWindow::Shown CapitalShipSlotSummaryWindow::GetShown(const IPlayer& player) const
    {
        const PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
        const int used = int(slots.GetUsedCapitalShipSlots(UISimulationContext::UserInterface));
        // Both sides are cut to whole numbers before subtracting. With a maximum of 3, 2 used
        // gives 1 in white and 3 used gives 0 in red.
        const int free = int(slots.maxCapitalShipSlots) - used;
        Shown shown;
        String::Format(shown.text, u"%d", free);
        shown.isWarning = free <= 0;
        return shown;
    }

    int CapitalShipSlotSummaryWindow::GetDebugColour() const { return HUDWindowPaint::BLUE; }
}
