/*
 * Runs the strip of option buttons: their icons, their presses and the info cards shown on hover.
 * The buttons live in the definition, and the strip only links them in as children while it
 * exists. A press goes to the empire window for the selection menu, to the user action system for
 * pins and to the settings for stacking. On hover, each button lets its base class react and then
 * opens the HUD's shared info card with its current icon.
 */
#include "Game/HUD/EmpireWindowOptionsWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/TopBarCapWindow.h"
#include "Game/HUD/TopWindow.h"
#include "Game/Interaction/UserActionSystem.h"

namespace Kvar
{
    namespace
    {
        // Named colour of the options strip's debug outline (yellow).
        constexpr int OPTIONS_OUTLINE_COLOR = 137;
    }

    // The area read here is relative to the strip; OnParentAreaChanged of the base class turns it
    // into the placed area.
    void EmpireWindowOptionsWindow::ToggleSelectionMenuButton::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.SingleLine(u"openIcon", openIcon);
        io.SingleLine(u"closedIcon", closedIcon);
        io.SingleLine(u"infoCardIcon", infoCardIcon);
    }

    // Chosen anew at each call from the menu's state, so the icon also follows when something
    // other than this button closes the menu. Without an empire window the menu counts as closed.
    Brush* EmpireWindowOptionsWindow::ToggleSelectionMenuButton::GetIconBrush()
    {
        const EmpireWindow* window = GetEmpireWindow();
        return window != nullptr && window->IsSelectionWindowOpen() ? openIcon.GetBrush() : closedIcon.GetBrush();
    }

    // The press source is ignored, so any kind of press toggles the menu.
    void EmpireWindowOptionsWindow::ToggleSelectionMenuButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        if (EmpireWindow* window = GetEmpireWindow())
        {
            window->ToggleSelectionWindow();
        }
    }

    // The base class's result is dropped and true is returned in every case, as the button has
    // shown its card.
    bool EmpireWindowOptionsWindow::ToggleSelectionMenuButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        g_HUD.GetEmpireWindowInfoCard().ShowFinderButton(GetIconBrush());
        return true;
    }

    void EmpireWindowOptionsWindow::ToggleIsPinnedButton::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.SingleLine(u"icon", icon);
    }

    // Only maps the mouse button to a user action; the pins themselves are changed elsewhere.
    // Cursor button 0 toggles the pin and button 1 selects the pinned entities.
    void EmpireWindowOptionsWindow::ToggleIsPinnedButton::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        // The Enter key and the gamepad do nothing here.
        if (source == ButtonPressSource::CURSOR_BUTTON_0)
        {
            g_UserActionSystem.ExecuteUserAction(UserInputID::ActionToggleIsPinned, false);
        }
        else if (source == ButtonPressSource::CURSOR_BUTTON_1)
        {
            g_UserActionSystem.ExecuteUserAction(UserInputID::ActionSelectAllPinned, false);
        }
    }

    bool EmpireWindowOptionsWindow::ToggleIsPinnedButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        g_HUD.GetEmpireWindowInfoCard().ShowPinnedButton(GetIconBrush());
        return true;
    }

    void EmpireWindowOptionsWindow::ToggleIsStackedButton::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.SingleLine(u"isStackedIcon", isStackedIcon);
        io.SingleLine(u"isNotStackedIcon", isNotStackedIcon);
    }

    // Reads the setting at each call instead of keeping a copy, so the icon cannot disagree with
    // the setting.
    Brush* EmpireWindowOptionsWindow::ToggleIsStackedButton::GetIconBrush()
    {
        return g_Settings.GetBool(Settings::Index::IsEmpireWindowStacked) ? isStackedIcon.GetBrush()
                                                                          : isNotStackedIcon.GetBrush();
    }

    void EmpireWindowOptionsWindow::ToggleIsStackedButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        // The setting must be flipped before Save, or the old value would be written. Nothing here
        // asks the empire window for a refresh.
        g_Settings.SetBool(Settings::Index::IsEmpireWindowStacked,
                           !g_Settings.GetBool(Settings::Index::IsEmpireWindowStacked));
        g_Settings.Save();
    }

    bool EmpireWindowOptionsWindow::ToggleIsStackedButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        g_HUD.GetEmpireWindowInfoCard().ShowStackedButton(GetIconBrush());
        return true;
    }

    // The buttons are members, so their addresses stay the same when the definition is read, and
    // child pointers taken before that remain valid.
    void EmpireWindowOptionsWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"highResBackdrop", highResBackdrop);
        io.Object(u"toggleSelectionMenuButton", toggleSelectionMenuButton);
        io.Object(u"toggleIsPinnedButton", toggleIsPinnedButton);
        io.Object(u"toggleIsStackedButton", toggleIsStackedButton);
    }

    // Keeps a reference to the definition and links in its buttons, so the definition must outlive
    // this window. The empire window may still be under construction here, since only its address
    // is stored.
    EmpireWindowOptionsWindow::EmpireWindowOptionsWindow(Def& def, EmpireWindow& empireWindow)
        : Window(u"OptionsWindow"), m_Def(def)
    {
        // The list's type is spelled out because the three pointers have different types and would
        // not deduce to a common one.
        for (EmpireWindowButton* button : std::initializer_list<EmpireWindowButton*>{
                 &def.toggleSelectionMenuButton, &def.toggleIsPinnedButton, &def.toggleIsStackedButton})
        {
            button->SetEmpireWindow(&empireWindow);
            AddChild(button);
        }
    }

    // The buttons belong to the definition and live on after this window, so they are detached
    // here before the base class is destroyed.
    EmpireWindowOptionsWindow::~EmpireWindowOptionsWindow()
    {
        RemoveChild(&m_Def.toggleIsStackedButton);
        RemoveChild(&m_Def.toggleIsPinnedButton);
        RemoveChild(&m_Def.toggleSelectionMenuButton);
    }

    void EmpireWindowOptionsWindow::Paint(const Point&)
    {
        // The strip continues the top bar's left cap, whose look follows its placement.
        const TopWindow* top = g_HUD.GetTopWindow();
        // Without a top window the normal backdrop is used.
        const bool isHighResolution = top != nullptr && top->GetLeftCap().IsHighResolution();
        PaintBrush((isHighResolution ? m_Def.highResBackdrop : m_Def.backdrop).GetBrush());
        // Drawn after the backdrop so that the outline lies on top of it; without services there
        // is no outline.
        if (services != nullptr && services->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas))
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(OPTIONS_OUTLINE_COLOR), 1);
        }
    }
}
