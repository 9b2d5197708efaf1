#pragma once
// The market tab's price graph: the metal and the crystal line over the
// galaxy's market history, the newest sample at the right end and the
// sample fifty steps older at the left; while fewer samples exist the oldest
// fills the left part, and without any both lines lie on the bottom edge.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    class MarketStats;

    class MarketGraphWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle graphArea;
            BrushRef backdrop;
            BrushRef overlay;
            Color metalLineColor;
            Color crystalLineColor;
        };

        // One line's heights: the resource's share in the sample x of the
        // way along the last fifty (0 without samples).
        class MarketGraphLineCoordGenerator final : public Prim2D::GraphCurve
        {
        public:
            MarketGraphLineCoordGenerator(const MarketStats* stats, Resource::Enum resource)
                : m_pStats(stats), m_Resource(resource)
            {
            }
            float GetStartOffset() const override { return 0.0f; }
            bool HasSamples() const override { return true; }
            float GetValue(float x) const override;

        private:
            const MarketStats* m_pStats;
            Resource::Enum m_Resource;
        };

        explicit MarketGraphWindow(const Def& def);

        // The screen points of the resource's line in the graph area, from
        // the running galaxy's history.
        void BuildLine(Prim2D::GraphLine& points, Resource::Enum resource) const;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        const Def& m_Def;
    };
}
