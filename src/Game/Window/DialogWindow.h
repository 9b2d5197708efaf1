#pragma once
// The base of the game's dialogs: a box of a fixed size centred in its
// parent, over a dimmed screen, with a title and, by its button set, an
// accept and a cancel button. Opening plays "WINDOWOPEN" and closing
// "WINDOWCLOSE" (when interface sounds are on), each only when the dialog
// was the other way. A dialog is made closed, silently.
//
// Input: the accept button (enabled exactly when GetIsAcceptButtonEnabled
// says so) and Enter accept; the cancel button and the pad's back button
// close when OnCancel agrees; Escape always closes, after telling OnCancel.
// The dialog is the focus group of its children and claims the cursor.
//
// Layout: the dialog's window covers the main window (the dimming goes over
// the whole screen); its box and every "RefArea" of its definition are
// placed relative to GetTopLeft, and so are the buttons' definition areas.
//
// The buttons join the dialog's children when it is first laid out under a
// parent or opened, so a dialog made with the program (the message window)
// takes no memory before it is used.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/Window.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class DialogWindow : public FocusWindow,
                         public FocusWindowCallback,
                         public Window,
                         public ScreenButtonCallback,
                         public WindowDef
    {
    public:
        enum ButtonSet
        {
            BothButtons = 0,
            AcceptButtonOnly = 1,
            CancelButtonOnly = 2,
            NoButtons = 3,
        };

        // Any button set other than 0 to 2 shows no button.
        DialogWindow(const char16_t* windowName, int buttonSet);
        ~DialogWindow() override;

        void Read(Archive& archive) override;

        // NULL: no title.
        virtual const char16_t* GetTitleText() = 0;
        // A dialog with an accept button overrides these three; the defaults
        // report "false" and refuse.
        virtual bool GetIsAcceptButtonEnabled();
        // Whether the dialog closes.
        virtual bool OnAccept();
        virtual bool OnCancel() { return true; }
        virtual void OnDialogOpened() {}
        virtual void OnDialogClosed() {}

        void Open();
        void Close();
        bool IsOpen() const { return isVisible; }
        // Reports when accepting is not possible now, and still runs the
        // accept action.
        void Accept();
        // The centre of the parent's area less half the size.
        Point GetTopLeft() const;
        Rectangle MapRefArea(const Rectangle& refArea) const;

        bool OnFocusWindowEvent(const KeyEvent& event) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        bool OnGamePadButton(const NavigationEvent& event) override;
        void Paint(const Point& cursorPosition) override;

        float backdropDimPercentage = 0.0f;
        BrushRef backdropBrush;
        BrushRef titleOverlayBrush;
        Point size;
        Rectangle contentRefArea;
        Rectangle titleRefArea;
        Rectangle titleOverlayRefArea;
        FixedIconAndTextScreenButton cancelButton;
        FixedIconAndTextScreenButton acceptButton;

    private:
        void AttachButtons();

        bool m_AreButtonsAttached = false;
    };
}
