#pragma once
// One row of the pirate page's bounty panel: a player's emblem and name,
// the under-attack icon while one of the current raids targets the player,
// the total bounty on the player (the local player's pending raises
// included) and the button that raises the local player's own bounty on
// that player by the definition's press amount ("largeAmount" while Shift
// is held, else "smallAmount"; the caption shows it truncated). The press
// goes through the user actions (IncreaseBountyOnPlayer), which read the
// same amount from the HUD's NPC screen; a right click sends nothing. The
// button is enabled while the row has a player the local player may put a
// bounty on. Resting the cursor on the button shows the player's bounty
// card (a kind-6 context of the detailed info card window).
//
// Definition (shared by every row): "changeBountyButtonPressAmount",
// "underAttackIconId", "underAttackIconArea", "playerIconArea",
// "playerNameArea", "totalBountyArea", "changeBountyButtonIcon",
// "changeBountyButtonTextFormat", "changeBountyButtonInternals". Writing it
// is refused.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class PirateChangeBountyWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ButtonPressAmount changeBountyButtonPressAmount;
            BrushRef underAttackIconId;
            Rectangle underAttackIconArea;
            Rectangle playerIconArea;
            Rectangle playerNameArea;
            Rectangle totalBountyArea;
            BrushRef changeBountyButtonIcon;
            FixedString<257> changeBountyButtonTextFormat;
            ScreenButtonInternals changeBountyButtonInternals;
        };

        class ChangeBountyButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            explicit ChangeBountyButton(PirateChangeBountyWindow& row);
            using ScreenButton::OnButtonPressed;

            // What one press adds now.
            float GetAmount() const;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        private:
            PirateChangeBountyWindow& m_Row;
            FixedString<300> m_Caption;
        };

        explicit PirateChangeBountyWindow(Def& def);
        ~PirateChangeBountyWindow() override;

        int GetPlayerIndex() const { return m_PlayerIndex; }
        void SetPlayerIndex(int playerIndex) { m_PlayerIndex = playerIndex; }
        ChangeBountyButton& GetButton() { return m_Button; }
        Def& GetDef() { return m_Def; }

        void Paint(const Point& cursorPosition) override;

    private:
        Def& m_Def;
        int m_PlayerIndex = -1;
        ChangeBountyButton m_Button;
    };
}
