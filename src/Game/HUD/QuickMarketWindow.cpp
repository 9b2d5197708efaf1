/*
 * Gathers the metal row, the crystal row and the pirate part into one panel and keeps its place
 * and backdrop in step with the rest of the HUD. Read loads the alternative places and backdrops
 * once; the choice between them is made anew at each paint. UpdateArea moves the panel itself, and
 * the rows and the pirate part place themselves against its area.
 */
#include "Game/HUD/QuickMarketWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Variant.h"
#include "Engine/Debug/Verify.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/TopWindow.h"

namespace Kvar
{
    namespace
    {
        // With no top window the answer is false, so the normal place and backdrops are used.
        bool IsRightCapHighResolution()
        {
            const TopWindow* top = g_HUD.GetTopWindow();
            return top != nullptr && top->GetRightCap().IsHighResolution();
        }
    }

    QuickMarketWindow::QuickMarketWindow()
        : Window(u"QuickMarketWindow"), m_MetalWindow(Resource::Metal), m_CrystalWindow(Resource::Crystal)
    {
        AddChild(&m_MetalWindow);
        AddChild(&m_CrystalWindow);
        AddChild(&m_PirateWindow);
    }

    QuickMarketWindow::~QuickMarketWindow()
    {
        RemoveChild(&m_MetalWindow);
        RemoveChild(&m_CrystalWindow);
        RemoveChild(&m_PirateWindow);
    }

    QuickMarketResourceWindow& QuickMarketWindow::GetResourceWindow(Resource::Enum resource)
    {
        // Metal is the only value tested; each other resource gives the crystal row.
        return resource == Resource::Metal ? m_MetalWindow : m_CrystalWindow;
    }

    void QuickMarketWindow::OnSettingChanged(int index)
    {
        // Changes of other settings arrive here too and must leave the visibility alone.
        if (index != int(Settings::Index::ShowQuickNPCWindow))
        {
            return;
        }
        VerifyText(Settings::GetDataType(index) == int(DataType::BOOL), u"m_DataType == DataType::BOOL");
        // The flag is set before OnOpenChanged, so that call already meets the new state.
        isVisible = g_Settings.GetBool(Settings::Index::ShowQuickNPCWindow);
        OnOpenChanged();
    }

    void QuickMarketWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"topRightRefArea", topRightRefArea);
        io.IntRect(u"highResTopRightRefArea", highResTopRightRefArea);
        io.IntRect(u"backdropArea", backdropArea);
        io.IntRect(u"noPiratesBackdropArea", noPiratesBackdropArea);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"highResBackdrop", highResBackdrop);
        io.SingleLine(u"noPiratesBackdrop", noPiratesBackdrop);
        io.SingleLine(u"noPiratesHighResBackdrop", noPiratesHighResBackdrop);
        archive.ReadObject(u"metalWindow", m_MetalWindow);
        archive.ReadObject(u"crystalWindow", m_CrystalWindow);
        archive.ReadObject(u"pirateWindow", m_PirateWindow);
    }

    void QuickMarketWindow::UpdateArea()
    {
        if (parent == nullptr)
        {
            return;
        }
        // The rectangle is relative to the parent's top-right corner, so a place inside the screen
        // has negative x values: with the corner at x 1920, left -300 and right 0 become 1620 and
        // 1920.
        Rectangle placed = IsRightCapHighResolution() ? highResTopRightRefArea : topRightRefArea;
        placed.Offset(parent->area.GetTopRight());
        // This runs at each paint, so the area is set only when the place has really changed.
        if (!(placed == area))
        {
            SetArea(placed);
        }
    }

    void QuickMarketWindow::Paint(const Point& /*cursorPosition*/)
    {
        // The place must be settled first, as the backdrop below is offset from the panel's area.
        UpdateArea();
        const bool isHighResolution = IsRightCapHighResolution();
        // This is the same test by which the pirate part hides its button, so backdrop and content
        // agree. The raids choose the rectangle, while raids and cap together choose the brush: no
        // raids with a high-resolution cap gives noPiratesHighResBackdrop in
        // noPiratesBackdropArea.
        const bool hasPirates = QuickPirateWindow::AreRaidsActive();
        Rectangle backdropPlace = hasPirates ? backdropArea : noPiratesBackdropArea;
        backdropPlace.Offset(area.GetTopLeft());
        BrushRef& brush = hasPirates ? (isHighResolution ? highResBackdrop : backdrop)
                                     : (isHighResolution ? noPiratesHighResBackdrop : noPiratesBackdrop);
        PaintBrushInArea(brush.GetBrush(), backdropPlace);
        HUDWindowPaint::Outline(backdropPlace, HUDWindowPaint::BLUE);
        HUDWindowPaint::Outline(area, HUDWindowPaint::YELLOW);
    }
}
