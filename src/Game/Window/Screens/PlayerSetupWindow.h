#pragma once
// The table of a game setup's ten player slots, one row per slot: name,
// theme, race, status, ready flag, team, computer difficulty and style, and
// the lobby's player information button. The window never changes the setup
// itself: every press copies its slot, changes one field and requests the
// change (PlayerSetup::RequestSlotChange), which the setup's transport takes
// to the host; a row shows what the setup holds when it is painted, so a
// change shows once the host has carried it out. What a row shows and which
// buttons are enabled come from the setup's edit rules, asked afresh each
// time. Stepping buttons go forward for a primary press and back otherwise,
// wrapping.
//
// A human slot's status press removes that player instead (the game server
// disconnects it, or the lobby's proxy does for a game hosted there); no
// request is sent. A slot switched to a computer player takes the setup's
// default difficulty and style where a computer in that slot may have them
// changed. The rows' definitions are shared: the window's own keys
// "rowSize" and "startTopLeft" are followed directly by one object per item.
//
// The ready button shows the current frame of one of two brush animations
// (named by the definition), from the animations its screen hands it; a
// chosen race shows the slot's picture from the race's picture group.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/BrushAnimationType.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/Screens/OrvixPlayerInfoDialogWindow.h"
#include "Game/Window/Screens/PlayerThemePickerWindow.h"
#include "Game/Window/Screens/PlayerThemePickerWindowCallback.h"

#include <memory>

namespace Kvar
{
    class BrushAnimationSystem;
    class PlayerSetup;
    class PlayerSetupSlot;
    class SetupPanelServices;
    class WindowDefs;

    class PlayerSetupWindow : public Window, public WindowDef
    {
    public:
        static constexpr int ROW_COUNT = 10;

        // The setup types that restore or replay a game: their computer
        // players keep their saved names.
        static bool IsRestoredSetupType(int setupType);

        enum class ItemKind
        {
            Theme,
            Race,
            Status,
            ReadyToStart,
            Team,
            AIDifficulty,
            AIStyle,
            PlayerInfo,
        };

        // The definition of one button item, shared by the ten rows.
        class ButtonItemDef : public Archivable
        {
        public:
            static constexpr int MAX_ICONS = 10;

            explicit ButtonItemDef(ItemKind itemKind) : kind(itemKind) {}
            void Read(Archive& archive) override;
            // Reports "false"; nothing is written.
            void Write(Archive& archive) override;

            ItemKind kind;
            ScreenButtonInternals internals;
            // "randomRaceNameStringId" or "teamTextFormatId".
            FixedString<256> textId;
            // "randomRacePictureIcon" or the player info "icon".
            BrushRef icon;
            // The status, team, difficulty or style icons, by value.
            FixedArray<BrushRef, MAX_ICONS> icons;
            // "readyToStartBrushAnimationTrue" and "...False".
            BrushAnimationType::Enum readyAnimationTrue = BrushAnimationType::Invalid;
            BrushAnimationType::Enum readyAnimationFalse = BrushAnimationType::Invalid;
        };

        class NameLabelDef : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            ScreenLabelInternals internals;
            Color activeHumanColor;
            Color humanColor;
            Color nonHumanColor;
            FixedString<256> aiNameFormat;
        };

        class PlayerItemButton : public ScreenButton,
                                 public ScreenButtonCallback,
                                 public PlayerThemePickerWindowCallback
        {
        public:
            PlayerItemButton(const char16_t* windowName, PlayerSetupWindow& owner, ButtonItemDef& def);
            Color GetIconColor() override;

            // The theme button while the picker edits its slot.
            void GetCurrentThemeAndColor(int& themeIndex, int& colorIndex) override;
            void OnThemeAndColorChosen(int themeIndex, int colorIndex) override;
            bool IsColorAvailable(int colorIndex) override;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            using ScreenButton::OnButtonPressed;

            int slotIndex = 0;

        private:
            PlayerSetupWindow& m_Owner;
            ButtonItemDef& m_Def;
            FixedString<256> m_Text;
        };

        class NameLabel : public ScreenLabel, public ScreenLabelCallback
        {
        public:
            NameLabel(PlayerSetupWindow& owner, NameLabelDef& def);

            const char16_t* GetLabelText(ScreenLabel* label) override;
            Color GetLabelTextColor(ScreenLabel* label) override;

            int slotIndex = 0;

        private:
            PlayerSetupWindow& m_Owner;
            NameLabelDef& m_Def;
            FixedString<256> m_Text;
        };

        // One row: the nine items of one slot, in their fixed order.
        class PlayerWindowGroup : public Window
        {
        public:
            explicit PlayerWindowGroup(PlayerSetupWindow& owner);
            ~PlayerWindowGroup() override;

            void SetSlotIndex(int slot);
            // Shows exactly the items the slot's edit rules show.
            void UpdateVisibility();
            bool IsWindowEnabled(const Window* window) const override;
            void OnAreaChanged() override;
            void Paint(const Point& cursorPosition) override;

            int slotIndex = 0;
            NameLabel nameLabel;
            PlayerItemButton themeButton;
            PlayerItemButton raceButton;
            PlayerItemButton statusButton;
            PlayerItemButton readyButton;
            PlayerItemButton teamButton;
            PlayerItemButton aiDifficultyButton;
            PlayerItemButton aiStyleButton;
            PlayerItemButton playerInfoButton;

        private:
            PlayerSetupWindow& m_Owner;
        };

        PlayerSetupWindow(PlayerSetup& setup, const SetupPanelServices& services);
        ~PlayerSetupWindow() override;

        void Read(Archive& archive) override;
        // The window's definition ("PlayerSetup"), the theme picker's
        // ("PlayerThemePickerDialog") and its buttons' ("PlayerThemeButton").
        // The lobby player information dialog's ("OrvixPlayerInfoDialog").
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);
        void OnAreaChanged() override;
        // Placed by its definition's "area" within its parent.
        void OnParentAreaChanged() override;

        PlayerSetup& GetSetup() const { return m_Setup; }
        const SetupPanelServices& GetServices() const { return m_Services; }
        PlayerWindowGroup& GetRow(int slot) { return *m_Rows[slot]; }

        // A press of an item of the slot.
        void OnItemPressed(ItemKind kind, int slotIndex, int source);

        // Its screen's (NULL: the ready button shows no icon).
        BrushAnimationSystem* animations = nullptr;

        Rectangle definitionArea;
        Point rowSize;
        Point startTopLeft;
        NameLabelDef nameLabelDef;
        ButtonItemDef themeButtonDef{ItemKind::Theme};
        ButtonItemDef raceButtonDef{ItemKind::Race};
        ButtonItemDef statusButtonDef{ItemKind::Status};
        ButtonItemDef readyToStartButtonDef{ItemKind::ReadyToStart};
        ButtonItemDef teamButtonDef{ItemKind::Team};
        ButtonItemDef aiDifficultyButtonDef{ItemKind::AIDifficulty};
        ButtonItemDef aiStyleButtonDef{ItemKind::AIStyle};
        ButtonItemDef orvixPlayerInfoButtonDef{ItemKind::PlayerInfo};
        // One for the table; its owner adds it to the screen last, so it covers it.
        PlayerThemePickerWindow themePicker{nullptr};
        // A slot's lobby player, without joining a game (the player is in
        // this one); its owner adds it to the screen last, like the picker.
        OrvixPlayerInfoDialogWindow playerInfoDialog;

    private:
        void RemovePlayer(const PlayerSetupSlot& slot);

        PlayerSetup& m_Setup;
        const SetupPanelServices& m_Services;
        std::unique_ptr<PlayerWindowGroup> m_Rows[ROW_COUNT];
    };
}
