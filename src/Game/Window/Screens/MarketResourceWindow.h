#pragma once
// The market tab's panel of one resource (metal or crystal): what a buy and
// a sell press costs and brings now, and four buttons, buy, sell, bucket
// quantity and bucket price. Every press runs the user action a key bound
// to it runs (the action sends the market command with the amounts of this
// panel's shared definition); a right click on a bucket button lowers the
// quantity or price instead of raising it, on buy and sell it trades like a
// left click. The buttons are enabled while the local player has not lost.
// Resting the cursor on a button opens the HUD's market card on it.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class MarketScreenInfoCard;

    class MarketResourceWindow final : public Window
    {
    public:
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ButtonPressAmount bucketQuantityButtonPressAmount;
            ButtonPressAmount bucketPriceButtonPressAmount;
            ButtonPressAmount buyButtonPressAmount;
            ButtonPressAmount sellButtonPressAmount;
            ScreenButtonInternals bucketQuantityButtonInternals;
            ScreenButtonInternals bucketPriceButtonInternals;
            ScreenButtonInternals sellButtonInternals;
            ScreenButtonInternals buyButtonInternals;
            int priceFont = -1;
        };

        class SpecificDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle backdropArea;
            BrushRef backdropBrush;
            BrushRef buyButtonIcon;
            BrushRef sellButtonIcon;
            BrushRef bucketQuantityButtonIcon;
            BrushRef bucketPriceButtonIcon;
            BrushRef bucketPriceButtonIconWhenLowest;
            BrushRef priceBackdrop;
            BrushRef priceOverlay;
            Rectangle buyPriceArea;
            Rectangle sellPriceArea;
            FixedString<257> buyButtonFormat;
            FixedString<257> sellButtonFormat;
            FixedString<257> bucketQuantityButtonFormat;
            FixedString<257> bucketPriceButtonFormat;
        };

        enum class Kind
        {
            BucketQuantity,
            BucketPrice,
            Sell,
            Buy,
        };

        class MarketButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            // The look is the panel's shared definition's record of the kind.
            MarketButton(const char16_t* windowName, MarketResourceWindow& panel, Kind kind, ScreenButtonInternals& look);
            using ScreenButton::OnButtonPressed;

            // The user action a press from the source runs.
            int GetAction(int source) const;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            Color GetTextColor() override;
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        private:
            MarketResourceWindow& m_Panel;
            Kind m_Kind;
            FixedString<300> m_Caption;
        };

        // The card: the HUD's (none: no card).
        MarketResourceWindow(const char16_t* windowName, SharedDef& shared, const SpecificDef& specific,
                             Resource::Enum resource, MarketScreenInfoCard* card);
        ~MarketResourceWindow() override;

        Resource::Enum GetResource() const { return m_Resource; }
        // The credits of one buy or sell press now (Shift: the large amount).
        float GetPressTotal(bool isBuy) const;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        MarketButton bucketQuantityButton;
        MarketButton bucketPriceButton;
        MarketButton sellButton;
        MarketButton buyButton;

    private:
        SharedDef& m_Shared;
        const SpecificDef& m_Specific;
        Resource::Enum m_Resource;
        MarketScreenInfoCard* m_pCard;
    };
}
