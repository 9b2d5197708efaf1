#pragma once
// The market tab's price box of one resource: the local player's unit buy
// and sell price ("%.1f") in the HUD's market colours. Resting the cursor
// on it opens the HUD's market card on the price display.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    class MarketScreenInfoCard;

    class MarketPriceWindow final : public Window
    {
    public:
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle buyPriceArea;
            Rectangle sellPriceArea;
            int fontId = -1;
        };

        class SpecificDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle backdropArea;
            BrushRef backdrop;
            BrushRef overlay;
        };

        // The card: the HUD's (none: the hover shows nothing).
        MarketPriceWindow(const char16_t* windowName, const SharedDef& shared, const SpecificDef& specific,
                          Resource::Enum resource, MarketScreenInfoCard* card);

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

    private:
        const SharedDef& m_Shared;
        const SpecificDef& m_Specific;
        Resource::Enum m_Resource;
        MarketScreenInfoCard* m_pCard;
    };
}
