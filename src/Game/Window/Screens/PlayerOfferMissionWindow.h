#pragma once
// The mission-offer button's window: the button opens (and, pressed again,
// closes) the composer while the local player may offer the receiver a
// quest; the status icon says whether a quest is running; for a pirate
// quest the time of the local player's pirate quest runs over it.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class OfferMissionWindowInterface;

    class PlayerOfferMissionWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            ScreenButtonInternals buttonInternals{false};
            BrushRef buttonIcon;
            FixedString<257> buttonTextId;
            Rectangle statusArea;
            BrushRef noMissionStatusIcon;
            BrushRef missionOfferedStatusIcon;
        };

        class OfferMissionButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            OfferMissionButton(Def& def, OfferMissionWindowInterface& part);

            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return m_Def.buttonIcon.GetBrush(); }
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            using ScreenButton::OnButtonPressed;
            bool OnCursorOver(const Point& position) override;
            // The button fills its window.
            void OnParentAreaChanged() override;

        private:
            Def& m_Def;
            OfferMissionWindowInterface& m_Part;
        };

        PlayerOfferMissionWindow(Def& def, OfferMissionWindowInterface& part);
        ~PlayerOfferMissionWindow() override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        OfferMissionButton button;

    private:
        Def& m_Def;
        OfferMissionWindowInterface& m_Part;
    };
}
