/*
 * Declares a panel that owns its three gift buttons by value and links them as child windows for
 * its whole lifetime. The definition is loaded first and then passed in by reference, so the
 * buttons work on the loaded data itself and not on copies.
 */
#pragma once
// The gift panel of another player's page: a backdrop and three
// PlayerTradeResourceButtons (credits, metal, crystal) sharing one pair of
// press amounts. Placed by its definition's "area" from the page's corner.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Window/Screens/PlayerTradeResourceButton.h"

namespace Kvar
{
    class PlayerTradeResourcesWindow final : public Window
    {
    public:
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ButtonPressAmount buttonPressAmount;
        };

        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            BrushRef backdrop;
            // Holds the amounts that the constructor passes by reference to all three buttons.
            SharedDef tradeResourceButtonSharedDef;
            PlayerTradeResourceButton::SpecificDef tradeCreditsButtonDef;
            PlayerTradeResourceButton::SpecificDef tradeMetalButtonDef;
            PlayerTradeResourceButton::SpecificDef tradeCrystalButtonDef;
        };

        PlayerTradeResourcesWindow(Def& def, const PlayerTradeResourceButton::Page& page);
        ~PlayerTradeResourcesWindow() override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        // The buttons are declared before m_Def and so are constructed before it; their
        // initialisers must not use it.
        PlayerTradeResourceButton creditsButton;
        PlayerTradeResourceButton metalButton;
        PlayerTradeResourceButton crystalButton;

    private:
        // Not owned: the definition must live as long as the window.
        Def& m_Def;
    };
}
