#pragma once
// The base of the empire window's buttons: a screen button that is its own
// press callback, reads its own definition part (its "area" and, in the
// derived classes, its brushes) and places itself at that area moved by its
// parent's top-left corner whenever the parent moves, also when it shares
// its look with other buttons. Each holds the empire window it acts on.

#include "Engine/Math/Rectangle.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class EmpireWindow;

    class EmpireWindowButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        explicit EmpireWindowButton(const char16_t* windowName);
        using ScreenButton::OnButtonPressed;

        void OnParentAreaChanged() override;

        void SetEmpireWindow(EmpireWindow* window) { m_pEmpireWindow = window; }
        EmpireWindow* GetEmpireWindow() const { return m_pEmpireWindow; }

        Rectangle definitionArea;

    private:
        EmpireWindow* m_pEmpireWindow = nullptr;
    };
}
