#pragma once
// The empire window's selection menu: ten hot-key buttons (one per hot-key
// group) and ten finder buttons (one per EmpireWindowSelectionType), under
// the options strip. It starts closed. A cursor release outside it closes
// it, except the release of the very click that opened it (told apart by
// the HUD's paint count at the opening).

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/EmpireWindowButton.h"
#include "Game/HUD/EmpireWindowSelectionType.h"
#include "Game/Window/ScreenButtonInternals.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDServices;

    // Selects the hot-key group of its index.
    class EmpireWindowHotKeyButton final : public EmpireWindowButton
    {
    public:
        EmpireWindowHotKeyButton() : EmpireWindowButton(u"HotKeyButton") {}
        void Read(Archive& archive) override;
        const char16_t* GetText() override { return nullptr; }
        Brush* GetIconBrush() override { return icon.GetBrush(); }
        using ScreenButton::OnButtonPressed;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool OnCursorOver(const Point& position) override;

        int index = 0;
        BrushRef icon;
    };

    // Selects the local player's entities of its finder kind.
    class EmpireWindowSelectionButton final : public EmpireWindowButton
    {
    public:
        static constexpr int MAX_TEXT_LENGTH = 255;

        EmpireWindowSelectionButton() : EmpireWindowButton(u"SelectionButton") {}
        void Read(Archive& archive) override;
        const char16_t* GetText() override;
        Brush* GetIconBrush() override;
        using ScreenButton::OnButtonPressed;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool OnCursorOver(const Point& position) override;

        int kind = 0;
        FixedString<MAX_TEXT_LENGTH + 1> text;
        FixedString<MAX_TEXT_LENGTH + 1> infoCardDescStringId;
    };

    class EmpireWindowSelectionWindowDef final : public WindowDef
    {
    public:
        static constexpr int BUTTON_COUNT = 10;

        EmpireWindowSelectionWindowDef();
        void Read(Archive& archive) override;

        Point windowSize;
        BrushRef backdrop;
        ScreenButtonInternals sharedHotKeyButtonInternals{false};
        FixedArray<EmpireWindowHotKeyButton, BUTTON_COUNT> hotKeyButtons;
        ScreenButtonInternals sharedSelectionButtonInternals{false};
        FixedArray<EmpireWindowSelectionButton, BUTTON_COUNT> selectionButtons;
    };

    class EmpireWindowSelectionWindow final : public Window
    {
    public:
        EmpireWindowSelectionWindow(EmpireWindowSelectionWindowDef& def, EmpireWindow& empireWindow);
        ~EmpireWindowSelectionWindow() override;

        bool IsOpen() const { return isVisible; }
        // paintCount: the HUD paint count now, so that the opening click's
        // own release does not close the menu.
        void Open(int paintCount);
        void Close();

        void OnCursorButtonUp(const Point& position, int button) override;
        void Paint(const Point& cursorPosition) override;

        HUDServices* services = nullptr;

    private:
        EmpireWindowSelectionWindowDef& m_Def;
        EmpireWindow& m_EmpireWindow;
        int m_OpenedAtPaint = -1;
    };
}
