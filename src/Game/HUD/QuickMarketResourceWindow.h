#pragma once
// One row of the quick market: a buy and a sell button for one resource.
// Each caption is the credits one press costs or brings at the market's
// price for the local player, rounded to the nearest credit, with the
// press amount of the NPC screen's market page (its large amount while the
// modifier key is held). A press runs the key binding's user action, which
// sends the trade; after the local player has lost the buttons are
// disabled. Definition: "area", "buyButton", "sellButton" (each a screen
// button and its "icon").

#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class MarketScreenInfoCard;

    class QuickMarketResourceWindow final : public Window, public Archivable
    {
    public:
        class TradeButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            TradeButton(const char16_t* windowName, Resource::Enum resource, bool isBuy);
            using ScreenButton::OnButtonPressed;

            // The caption for a unit price and a press amount.
            static FixedString<32> FormatCaption(float unitPrice, float amount);
            // The caption as it is now.
            FixedString<32> GetCaption() const;

            void Read(Archive& archive) override;
            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return icon.GetBrush(); }
            Color GetTextColor() override;
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

            BrushRef icon;
            // The HUD's market card (none: the hover shows nothing).
            MarketScreenInfoCard* marketCard = nullptr;

        private:
            Resource::Enum m_Resource;
            bool m_IsBuy;
            FixedString<32> m_Caption;
        };

        explicit QuickMarketResourceWindow(Resource::Enum resource);
        ~QuickMarketResourceWindow() override;

        TradeButton& GetBuyButton() { return m_BuyButton; }
        TradeButton& GetSellButton() { return m_SellButton; }
        void SetMarketCard(MarketScreenInfoCard* card);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        Rectangle definitionArea;
        bool usesDefinitionArea = true;

    private:
        TradeButton m_BuyButton;
        TradeButton m_SellButton;
    };
}
