#include "Game/Window/Screens/MarketGraphWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MarketStats.h"
#include "Game/HUD/HUDWindowPaint.h"

namespace Kvar
{
    void MarketGraphWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"graphArea", graphArea);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        io.Color(u"metalLineColor", metalLineColor);
        io.Color(u"crystalLineColor", crystalLineColor);
    }

    void MarketGraphWindow::Def::Write(Archive&) { Verify(false); }

    float MarketGraphWindow::MarketGraphLineCoordGenerator::GetValue(float x) const
    {
        const int count = m_pStats != nullptr ? m_pStats->GetSampleCount() : 0;
        int k = count - static_cast<int>(static_cast<float>(MarketStats::MAX_SAMPLES) * (1.0f - x)) - 1;
        if (k < 0)
        {
            k = 0;
        }
        if (k >= count)
        {
            return 0.0f;
        }
        return m_pStats->GetSampleValue(k, m_Resource == Resource::Metal ? 0 : 1);
    }

    MarketGraphWindow::MarketGraphWindow(const Def& def) : Window(u"MarketGraphWindow"), m_Def(def) {}

    void MarketGraphWindow::BuildLine(Prim2D::GraphLine& points, Resource::Enum resource) const
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const MarketGraphLineCoordGenerator curve(galaxy != nullptr ? galaxy->GetMarketStats() : nullptr, resource);
        Rectangle graph = m_Def.graphArea;
        graph.Offset(area.GetTopLeft());
        Prim2D::BuildGraphLine(points, graph, curve);
    }

    void MarketGraphWindow::OnParentAreaChanged()
    {
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void MarketGraphWindow::Paint(const Point&)
    {
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(m_Def.backdrop).GetBrush(), area, white);
        for (const Resource::Enum resource : {Resource::Metal, Resource::Crystal})
        {
            Prim2D::GraphLine points;
            BuildLine(points, resource);
            Color colour = resource == Resource::Metal ? m_Def.metalLineColor : m_Def.crystalLineColor;
            colour.a *= alpha;
            g_WindowPainter.AddLine(points.GetData(), points.Size(), colour);
        }
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(m_Def.overlay).GetBrush(), area, white);
    }
}
