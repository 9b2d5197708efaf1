#pragma once
// One gift button of another player's page: gives that player the small
// amount of one resource of the local player's, or the large one while
// Shift is held, as a TradeResourceCommand with the local player as trader.
// The caption is the definition's "textFormat" text with the amount
// truncated to a whole number; the command carries the amount unchanged.
// Only the credits button plays the coin sound, whether or not the command
// is later refused. An amount of 0 or less from the definition sends
// nothing. Enabled only with the local player's gift research, and then,
// with locked teams, only toward a mutual peace-treaty partner, otherwise
// while neither player has lost.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class HUDServices;

    class PlayerTradeResourceButton final : public ScreenButton, public ScreenButtonCallback
    {
    public:
        class SpecificDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ScreenButtonInternals internals;
            BrushRef icon;
            FixedString<257> textFormat;
        };

        // The page's player, and where presses go (null: nowhere).
        class Page
        {
        public:
            virtual int GetPagePlayerIndex() const = 0;
            virtual HUDServices* GetPageServices() const = 0;

        protected:
            ~Page() = default;
        };

        PlayerTradeResourceButton(const char16_t* windowName, SpecificDef& def, const ButtonPressAmount& amounts,
                                  const Page& page, Resource::Enum resource);

        using ScreenButton::OnButtonPressed;

        // The amount a press gives now.
        float GetAmount() const;
        const ButtonPressAmount& GetAmounts() const { return m_Amounts; }

        const char16_t* GetText() override;
        Brush* GetIconBrush() override { return m_Def.icon.GetBrush(); }
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

    private:
        SpecificDef& m_Def;
        const ButtonPressAmount& m_Amounts;
        const Page& m_Page;
        Resource::Enum m_Resource;
        FixedString<300> m_Caption;
    };
}
