/*
 * Asks the lobby client at every paint whether its host test is running and, if so, draws the
 * testing text. Nothing about the test is stored, so the text comes and goes without any
 * notification.
 */
#include "Game/Window/Screens/OrvixTestGameHostingStatusWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    OrvixTestGameHostingStatusWindow::OrvixTestGameHostingStatusWindow(const SetupPanelServices& services)
        : Window(u"OrvixTestGameHostingStatusWindow"), m_Services(services)
    {
    }

    void OrvixTestGameHostingStatusWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.Enum(u"fontId", fontId, FontID{});
        io.String(u"isTestingStringId", isTestingStringId);
        // Places the window from the area just read, in case the parent is already set.
        OnParentAreaChanged();
    }

    void OrvixTestGameHostingStatusWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The offset is applied to a copy, so definitionArea stays relative and later parent
            // changes start from it again.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void OrvixTestGameHostingStatusWindow::Paint(const Point&)
    {
        const OrvixClient* lobby = m_Services.GetNetwork().GetOrvixClient();
        // There may be no lobby client, so the pointer is tested before the test state is asked.
        if (lobby != nullptr && lobby->IsGameHostTestRunning())
        {
            g_WindowPainter.AddFormattedText(g_StringSystem.GetString(isTestingStringId.Get()), area, fontId, 0, 1,
                                             g_HUDColor.GetNegative(alpha));
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::WHITE);
    }
}
