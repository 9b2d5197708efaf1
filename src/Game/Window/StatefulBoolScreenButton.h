#pragma once
// A two-state toggle: every press, of any kind, flips the value and tells
// the owner. Each state has its own icon and text, read from the
// sub-objects "true" and "false" after the button's own keys. The owner is
// also told once at construction, so it can take the starting value
// through its one notification path.

#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/StatefulScreenButtonStateDef.h"

namespace Kvar
{
    class StatefulScreenButtonCallback;

    class StatefulBoolScreenButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        StatefulBoolScreenButton(const char16_t* windowName, StatefulScreenButtonCallback* ownerCallback);
        ~StatefulBoolScreenButton() override = default;

        void Read(Archive& archive) override;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;

        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        using ScreenButton::OnButtonPressed;

        StatefulScreenButtonStateDef& GetState() { return value ? trueState : falseState; }

        StatefulScreenButtonCallback* owner;
        StatefulScreenButtonStateDef trueState;
        StatefulScreenButtonStateDef falseState;
        bool value = false;
    };
}
