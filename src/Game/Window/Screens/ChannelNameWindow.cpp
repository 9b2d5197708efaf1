/*
 * Paints a fixed label and, beside it, the chat channel the lobby client reports at that moment.
 * The channel is asked for at each paint, so no notice of a change is needed here.
 */
#include "Game/Window/Screens/ChannelNameWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    ChannelNameWindow::ChannelNameWindow(OrvixScreenServices& services)
        : Window(u"ChannelNameWindow"), m_Services(services)
    {
    }

    void ChannelNameWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.IntRect(u"labelArea", labelArea);
        io.IntRect(u"valueArea", valueArea);
        io.Enum(u"labelFontId", labelFontId, FontID{});
        io.Enum(u"valueFontId", valueFontId, FontID{});
        io.String(u"labelStringId", labelStringId);
    }

    void ChannelNameWindow::Write(Archive&) { VerifyText(false, u"false"); }

    void ChannelNameWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The definition area is relative to the parent's corner. Moving a copy keeps it so,
            // and a second call does not shift the window twice.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void ChannelNameWindow::Paint(const Point&)
    {
        // Both text areas are relative to this window's own corner and are moved as copies for the
        // same reason.
        Rectangle label = labelArea;
        label.Offset(area.GetTopLeft());
        Rectangle value = valueArea;
        value.Offset(area.GetTopLeft());
        PaintLabelText(g_StringSystem.GetString(labelStringId.Get()), label, labelFontId, 0);
        const OrvixClient* client = m_Services.GetLobbyClient();
        // Without a lobby client only the label is painted.
        if (client != nullptr)
        {
            g_WindowPainter.AddFormattedText(client->GetChatChannel(), value, valueFontId, 0, 1,
                                             g_HUDColor.GetHighlight(GetColor().a));
        }
    }
}
