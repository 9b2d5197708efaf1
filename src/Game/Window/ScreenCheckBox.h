#pragma once
// A box with a text beside it, checked or not as its callback says; a click
// on it, or enter or space while it is its group's focused window, is
// passed to the callback. Its area (relative to the parent) and text (a
// string ID) come from its definition, its look from the shared
// ScreenCheckBoxDef. Painted as one layered item (key 4): backdrop, the
// on or off overlay, and the text when there is one.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class ScreenCheckBoxCallback;
    class ScreenCheckBoxDef;

    class ScreenCheckBox : public Window, public Archivable
    {
    public:
        static constexpr int LAYER_KEY = 4;

        ScreenCheckBox(const char16_t* windowName, ScreenCheckBoxDef* checkBoxDef, ScreenCheckBoxCallback* boxCallback);
        ~ScreenCheckBox() override = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnKey(const KeyEvent& event) override;
        void RegisterFocus() override;

        // Not owned; NULL paints only the text's debug outline.
        ScreenCheckBoxDef* def;
        ScreenCheckBoxCallback* callback;
        Rectangle definitionArea;
        FixedString<256> text;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
