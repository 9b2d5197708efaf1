/*
 * Opens, closes, lays out and paints a dialog, and turns keys, pad and button presses into accept
 * or cancel. Subclasses supply the title and decide through GetIsAcceptButtonEnabled, OnAccept and
 * OnCancel; apart from Escape, input reaches Close only when the accept or cancel hook returns
 * true. isVisible is the whole open state, and the buttons' own isVisible flags, fixed by the
 * button set in the constructor, steer reading, layout and accepting. Everything placed in the box
 * goes through GetTopLeft, so layout and painting agree on its position.
 */
#include "Game/Window/DialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int GAMEPAD_BUTTON_BACK = 1;
        constexpr int NAMED_COLOR_BLACK = 7;
    }

    DialogWindow::DialogWindow(const char16_t* windowName, int buttonSet)
        : Window(windowName), cancelButton(u"cancelButton", this), acceptButton(u"acceptButton", this)
    {
        FocusWindow::callback = this;
        owner = this;
        focusWindow = this;
        // Must be settled before Read, which looks at these flags to decide which button
        // definitions to expect. AcceptButtonOnly, for instance, leaves the cancel button hidden
        // and unread.
        acceptButton.isVisible = buttonSet == BothButtons || buttonSet == AcceptButtonOnly;
        cancelButton.isVisible = buttonSet == BothButtons || buttonSet == CancelButtonOnly;
        // Closed from the start, without the closing sound of a dialog that
        // was never open.
        isVisible = false;
    }

    DialogWindow::~DialogWindow()
    {
        // The buttons are members and are destroyed before the Window base, so they must leave its
        // child list first.
        if (m_AreButtonsAttached)
        {
            RemoveChild(&cancelButton);
            RemoveChild(&acceptButton);
        }
    }

    void DialogWindow::AttachButtons()
    {
        if (!m_AreButtonsAttached)
        {
            // Set before the children are added, so that a call coming back here from AddChild
            // would not add them twice.
            m_AreButtonsAttached = true;
            AddChild(&cancelButton);
            AddChild(&acceptButton);
        }
    }

    void DialogWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"backdropDimPercentage", backdropDimPercentage);
        io.SingleLine(u"backdropBrush", backdropBrush);
        io.SingleLine(u"titleOverlayBrush", titleOverlayBrush);
        io.IntVector2(u"size", size);
        io.IntRect(u"contentRefArea", contentRefArea);
        io.IntRect(u"titleRefArea", titleRefArea);
        io.IntRect(u"titleOverlayRefArea", titleOverlayRefArea);
        // A hidden button has no entry read for it, so a definition must match the dialog's button
        // set.
        if (cancelButton.isVisible)
        {
            io.Object(u"cancelButton", cancelButton);
        }
        if (acceptButton.isVisible)
        {
            io.Object(u"acceptButton", acceptButton);
        }
    }

    bool DialogWindow::GetIsAcceptButtonEnabled()
    {
        Verify(false);
        return false;
    }

    bool DialogWindow::OnAccept()
    {
        Verify(false);
        return false;
    }

    void DialogWindow::Open()
    {
        AttachButtons();
        // The sound test needs the old isVisible, so it precedes the change. Opening an open
        // dialog is silent, yet OnOpenChanged and OnDialogOpened still run again.
        if (!isVisible && g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"WINDOWOPEN");
        }
        isVisible = true;
        OnOpenChanged();
        OnDialogOpened();
    }

    void DialogWindow::Close()
    {
        if (isVisible && g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"WINDOWCLOSE");
        }
        // Both hooks below see the dialog as closed already. They also run when it was closed
        // before the call, so OnDialogClosed must bear being repeated.
        isVisible = false;
        OnOpenChanged();
        OnDialogClosed();
    }

    void DialogWindow::Accept()
    {
        VerifyText(GetIsAcceptButtonEnabled(), u"this->GetIsAcceptButtonEnabled()");
        if (OnAccept())
        {
            Close();
        }
    }

    Point DialogWindow::GetTopLeft() const
    {
        // Without a parent the main window stands in. For a parent area from (0, 0) to (1024, 768)
        // and a size of 400 by 300, the centre (512, 384) less (200, 150) gives (312, 234).
        const Rectangle& parentArea = parent != nullptr ? parent->area : g_MainWindow.area;
        return parentArea.GetCenter() - size.Halve();
    }

    Rectangle DialogWindow::MapRefArea(const Rectangle& refArea) const
    {
        Rectangle mapped = refArea;
        mapped.Offset(GetTopLeft());
        return mapped;
    }

    bool DialogWindow::OnFocusWindowEvent(const KeyEvent& event)
    {
        if (event.kind == KeyKind::ENTER)
        {
            // Tests first, so Enter on a disabled or hidden accept button does nothing and reports
            // nothing, unlike Accept. The key is consumed all the same.
            if (acceptButton.isVisible && GetIsAcceptButtonEnabled() && OnAccept())
            {
                Close();
            }
            return true;
        }
        if (event.kind == KeyKind::ESCAPE)
        {
            // The answer is dropped on purpose of the Escape rule: OnCancel gets its chance to act
            // but cannot keep the dialog open.
            OnCancel();
            Close();
            return true;
        }
        return false;
    }

    bool DialogWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &acceptButton)
        {
            // Asked of a const dialog, answered by the subclass's live state.
            return acceptButton.isVisible && const_cast<DialogWindow*>(this)->GetIsAcceptButtonEnabled();
        }
        return true;
    }

    void DialogWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &acceptButton)
        {
            Accept();
        }
        else if (screenButton == &cancelButton)
        {
            // Here a false from OnCancel does keep the dialog open.
            if (OnCancel())
            {
                Close();
            }
        }
    }

    void DialogWindow::OnParentAreaChanged()
    {
        AttachButtons();
        // The dialog's own area becomes the whole main window, while the box is still centred in
        // the parent's area; the two must not be mixed up when placing things.
        SetArea(g_MainWindow.area);
        const Point topLeft = GetTopLeft();
        for (FixedIconAndTextScreenButton* button : {&cancelButton, &acceptButton})
        {
            if (button->isVisible)
            {
                // Works on a copy of the definition's area, so repeated layouts start from the
                // same values and the offset does not add up.
                Rectangle placed = button->GetInternals().area;
                placed.Offset(topLeft);
                button->usesDefinitionArea = false;
                button->SetArea(placed);
            }
        }
    }

    bool DialogWindow::OnCursorOver(const Point&)
    {
        return true;
    }

    bool DialogWindow::OnGamePadButton(const NavigationEvent& event)
    {
        // OnCancel is asked only for the back button, as the first test cuts the others off. Every
        // pad button is reported as handled, whether or not the dialog closes.
        if (event.gamePadButton == GAMEPAD_BUTTON_BACK && OnCancel())
        {
            Close();
        }
        return true;
    }

    void DialogWindow::Paint(const Point&)
    {
        if (backdropDimPercentage > 0.0f)
        {
            Color dim = Color::GetNamedColor(NAMED_COLOR_BLACK);
            // The dimming follows the dialog's own alpha: at alpha 0.5 and a percentage of 0.6,
            // black keeps 0.3 of its opacity.
            dim.a *= alpha * backdropDimPercentage;
            g_WindowPainter.AddRectangle(g_MainWindow.area, dim, nullptr);
        }
        const Point topLeft = GetTopLeft();
        if (Brush* backdrop = backdropBrush.GetBrush())
        {
            // The backdrop takes its extent from the Normal state's pixel box, not from size. If
            // the two differ, the art still starts at the box's top left but no longer matches its
            // centring.
            const Point natural = backdrop->states[BrushState::Normal].pixelBox.GetSize();
            g_WindowPainter.AddBrushItem(BrushInfo(backdrop,
                                                   Rectangle(topLeft.x, topLeft.y, topLeft.x + natural.x,
                                                             topLeft.y + natural.y),
                                                   GetColor(), BrushDrawMode::Centered));
        }
        const bool isShown = WindowDebugOptions::Get().IsWindowOutlineShown();
        // Without a title the overlay brush is skipped too, along with both of their outlines.
        if (const char16_t* title = GetTitleText())
        {
            const Rectangle titleArea = MapRefArea(titleRefArea);
            const Rectangle overlayArea = MapRefArea(titleOverlayRefArea);
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(title, titleArea, FontID::WindowTitle,
                                                              Font::TextFormat{2, 2, 1, 0, 0}, GetColor()));
            PaintBrushInArea(titleOverlayBrush.GetBrush(), overlayArea);
            if (isShown)
            {
                g_WindowPainter.AddRectangleBorder(titleArea, WidgetPaint::OpaqueNamed(50), 1);
                g_WindowPainter.AddRectangleBorder(overlayArea, WidgetPaint::OpaqueNamed(138), 1);
            }
        }
        // Kept outside the title branch so that untitled dialogs show their content outline as
        // well.
        if (isShown)
        {
            g_WindowPainter.AddRectangleBorder(MapRefArea(contentRefArea), WidgetPaint::OpaqueNamed(118), 2);
        }
    }
}
