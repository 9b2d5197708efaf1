#pragma once
// The panel at the top right while a record plays back: the elapsed and
// total time of the record, the game speed (pressing it steps the speed),
// the player whose view is shown (pressing it steps to the next human or
// computer seat, the secondary button backward) and a check box that shows
// the whole galaxy. The check box reads clear whenever no record plays
// back. Definition "Playback".

#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenCheckBox.h"
#include "Game/Window/ScreenCheckBoxCallback.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class PlayerSetup;

    class PlaybackWindow final : public Window, public WindowDef, public ScreenCheckBoxCallback
    {
    public:
        static constexpr int SEAT_COUNT = 10;

        PlaybackWindow();
        ~PlaybackWindow() override;

        // The next human or computer seat from the active one, wrapping
        // within 0 to 9 (the active one itself after ten steps); -1 when none.
        static int FindNextPlayer(const PlayerSetup& setup, int activePlayerIndex, bool isForward);
        // Seconds as the time of day, "%01.0f:%02.0f:%02.0f".
        static FixedString<32> FormatTime(float seconds);
        // "current (end)" of two tick counts.
        static FixedString<64> FormatTimes(int currentTick, int endTick);

        ScreenCheckBox& GetCheckBox() { return m_CheckBox; }
        ScreenButton& GetPlayerButton() { return m_PlayerButton; }
        ScreenButton& GetTimeButton() { return m_TimeButton; }

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        bool IsChecked(ScreenCheckBox* checkBox) override;
        void OnCheckBoxClicked(ScreenCheckBox* checkBox) override;

        Rectangle topRightRefArea;

    private:
        class PlayerButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            PlayerButton() : ScreenButton(u"PlayerButton", this) {}
            using ScreenButton::OnButtonPressed;
            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
        };

        class TimeButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            TimeButton() : ScreenButton(u"TimeButton", this) {}
            using ScreenButton::OnButtonPressed;
            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return nullptr; }
            void OnButtonPressed(ScreenButton* screenButton, int source) override;

        private:
            FixedString<64> m_Text;
        };

        class TimeStatusWindow final : public ScreenWindow
        {
        public:
            TimeStatusWindow() : ScreenWindow(u"TimeStatusWindow") {}
            void Paint(const Point& cursorPosition) override;
        };

        ScreenCheckBoxDef m_CheckBoxDef;
        ScreenCheckBox m_CheckBox;
        PlayerButton m_PlayerButton;
        TimeButton m_TimeButton;
        TimeStatusWindow m_TimeStatus;
    };
}
