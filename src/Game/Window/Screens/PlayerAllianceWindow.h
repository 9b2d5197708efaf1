#pragma once
// One alliance of another player's page: a status icon of how the local
// player and the page's player stand on one fixed alliance type (both hold
// it, only one side holds it, neither), and the button that offers,
// withdraws, answers or breaks it. Every press is one
// RequestAllianceChangeCommand with the local player as requester; what it
// means (offer, withdraw, accept, break) is the command's to decide. Whether
// a change is allowed is asked of the local player's alliance rules each
// time, never stored. Without a local player every status reads
// NoAlliance and no button is enabled.
//
// The pact windows of the pact panel share the definitions read here
// (PlayerPactAllianceWindow).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Player/AllianceType.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class PlayerTabContentWindow;

    class PlayerAllianceWindow : public Window
    {
    public:
        // The look of one offer status.
        class AllianceStatusSharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            BrushRef statusIcon;
            // A string-table key whose text takes the alliance type's name as its one "%s".
            FixedString<257> buttonText;
        };

        class AllianceTypeSharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            BrushRef buttonIcon;
        };

        // Shared by the page's five alliance windows and the pact panel's twelve.
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ScreenButtonInternals buttonInternals;
            Rectangle statusArea;
            FixedArray<AllianceStatusSharedDef, AllianceOfferStatus::EnumSize> statuses;
            FixedArray<AllianceTypeSharedDef, AllianceType::EnumSize> types;
        };

        class SpecificDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
        };

        class ChangeAllianceButton : public ScreenButton, public ScreenButtonCallback
        {
        public:
            ChangeAllianceButton(PlayerTabContentWindow& page, SharedDef& shared, int allianceType);

            using ScreenButton::OnButtonPressed;

            int GetAllianceType() const { return m_AllianceType; }
            void SetAllianceType(int allianceType) { m_AllianceType = allianceType; }
            // True while neither player holds the type toward the other: a
            // press offers; otherwise it withdraws, answers or breaks.
            bool IsOffering() const;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        protected:
            // Whether the local player, or the page's player, holds the type toward the other.
            bool IsHeldByLocal() const;
            bool IsHeldByPagePlayer() const;
            bool CanChange() const;
            // The text of the current status's "buttonText" with the type's name.
            const char16_t* FormatStatusText();

            PlayerTabContentWindow& m_Page;
            SharedDef& m_Shared;
            int m_AllianceType;
            FixedString<512> m_Caption;
        };

        PlayerAllianceWindow(const char16_t* windowName, PlayerTabContentWindow& page, SharedDef& shared,
                             const SpecificDef& specific, int allianceType);
        ~PlayerAllianceWindow() override;

        // The offer status between the local player and the page's player.
        static int GetOfferStatus(int pagePlayerIndex, int allianceType);
        // The status icon and the debug outlines of an alliance or pact window.
        static void PaintStatus(const Window& window, const SharedDef& shared, int pagePlayerIndex, int allianceType);

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        ChangeAllianceButton button;

    private:
        PlayerTabContentWindow& m_Page;
        SharedDef& m_Shared;
        const SpecificDef& m_Specific;
    };
}
