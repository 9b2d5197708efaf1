#pragma once
// The market page of the NPC screen: the price graph, the price boxes of
// metal and crystal and each resource's four market buttons, all reading
// the running galaxy's market for the local player. The page reads its own
// definition (after the tab keys "tabButtonIcon" and "tabButtonText") and
// needs nothing of the screen that holds it; its widgets open the HUD's
// market card. Its shared resource definition holds the press amounts the
// HUD answers the user actions with once the page is mounted.

#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/Screens/MarketGraphWindow.h"
#include "Game/Window/Screens/MarketPriceWindow.h"
#include "Game/Window/Screens/MarketResourceWindow.h"

namespace Kvar
{
    class MarketContentWindow final : public FixedIconAndTextTabContentWindow
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle metalPictureArea;
            Rectangle crystalPictureArea;
            Rectangle titleArea;
            Rectangle titleTextArea;
            BrushRef metalPictureBrush;
            BrushRef crystalPictureBrush;
            BrushRef titleBackdrop;
            BrushRef titleOverlay;
            int titleFont = -1;
            FixedString<257> titleString;
            MarketResourceWindow::SharedDef sharedResourceWindowDef;
            MarketResourceWindow::SpecificDef metalWindowDef;
            MarketResourceWindow::SpecificDef crystalWindowDef;
            MarketGraphWindow::Def graphWindowDef;
            MarketPriceWindow::SharedDef sharedPriceWindowDef;
            MarketPriceWindow::SpecificDef metalPriceWindowDef;
            MarketPriceWindow::SpecificDef crystalPriceWindowDef;
            Rectangle bucketDescArea;
            FixedString<257> bucketDescText;
            int bucketDescFont = -1;
        };

        // The card of its widgets (the HUD's; none: no card).
        explicit MarketContentWindow(MarketScreenInfoCard* card);
        ~MarketContentWindow() override;

        void Read(Archive& archive) override;

        // The per-press amounts of the market buttons.
        const MarketResourceWindow::SharedDef& GetPressAmounts() const { return def.sharedResourceWindowDef; }

        void Paint(const Point& cursorPosition) override;
        void PaintContents(const Point& cursorPosition) override;

        Def def;
        MarketResourceWindow metalWindow;
        MarketResourceWindow crystalWindow;
        MarketGraphWindow graphWindow;
        MarketPriceWindow metalPriceWindow;
        MarketPriceWindow crystalPriceWindow;
    };
}
