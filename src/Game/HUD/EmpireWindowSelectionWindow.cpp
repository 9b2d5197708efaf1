/*
 * Loads, wires up and paints the selection menu, and turns its button presses into changes of the
 * global selection. The definition holds the buttons and numbers them in its constructor; the
 * window borrows them as children and gives them back in its destructor, so the definition must
 * outlive the window. Button presses and outside releases close the menu through the empire
 * window, not by calling Close here. Hovering over a button fills the empire window's info card.
 */
#include "Game/HUD/EmpireWindowSelectionWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInterface.h"

namespace Kvar
{
    namespace
    {
        // Named colours: the menu's backdrop (white) and its debug outline (red).
        constexpr int SELECTION_BACKDROP_COLOR = 135;
        constexpr int SELECTION_OUTLINE_COLOR = 112;
    }

    // The index is not part of the data; the definition's constructor sets it, so reading again
    // cannot move a button to another group.
    void EmpireWindowHotKeyButton::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.SingleLine(u"icon", icon);
    }

    void EmpireWindowHotKeyButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        g_UserInterface.SelectByClick(g_UserInterface.GetHotKeyGroups().GetGroup(index), false);
        // The selection has already changed by now; a missing empire window just means there is no
        // menu to close.
        if (EmpireWindow* window = GetEmpireWindow())
        {
            window->CloseSelectionWindow();
        }
    }

    bool EmpireWindowHotKeyButton::OnCursorOver(const Point& position)
    {
        // The base class gets the event first for its own hover handling. Its result is dropped,
        // and the button reports the cursor as handled in every case.
        ScreenButton::OnCursorOver(position);
        g_HUD.GetEmpireWindowInfoCard().ShowHotKeyButton(GetIconBrush(), index);
        return true;
    }

    void EmpireWindowSelectionButton::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.String(u"text", text);
        io.String(u"infoCardDescStringId", infoCardDescStringId);
    }

    const char16_t* EmpireWindowSelectionButton::GetText()
    {
        // The field holds a string ID, not display text. An empty ID yields null instead of a
        // lookup, and that null is also what the info card receives as the title.
        return text.Get()[0] != 0 ? g_StringSystem.GetString(text.Get()) : nullptr;
    }

    Brush* EmpireWindowSelectionButton::GetIconBrush()
    {
        // Relies on the find-icon brush IDs following each other in the order of
        // EmpireWindowSelectionType. Kind 0 takes the colony ship icon and kind 2 the brush two
        // IDs later, so a new kind must be inserted at the same place in both enums.
        return GetHUDSkinBrush(HUDSkinBrushID::EmpireWindowFindIconOwnedColonyShips + kind);
    }

    void EmpireWindowSelectionButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        EmpireWindow* window = GetEmpireWindow();
        if (window == nullptr)
        {
            return;
        }
        EntityList found;
        window->GetEntitiesForSelectionType(found, kind);
        // The listeners hear the emptied selection before the new entities come in.
        g_Selection.SelectOnly(nullptr);
        for (Entity* entity : found)
        {
            g_Selection.AddEntity(entity);
        }
        window->CloseSelectionWindow();
    }

    bool EmpireWindowSelectionButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        g_HUD.GetEmpireWindowInfoCard().ShowSelectEntitiesButton(GetIconBrush(), GetText(), infoCardDescStringId.Get(), kind);
        return true;
    }

    EmpireWindowSelectionWindowDef::EmpireWindowSelectionWindowDef()
    {
        // The position in the array becomes the group index or finder kind. The internals pointers
        // lead back into this same object, so the definition has to stay where it was built.
        for (int i = 0; i < BUTTON_COUNT; ++i)
        {
            hotKeyButtons[i].index = i;
            hotKeyButtons[i].sharedInternals = &sharedHotKeyButtonInternals;
            selectionButtons[i].kind = i;
            selectionButtons[i].sharedInternals = &sharedSelectionButtonInternals;
        }
    }

    void EmpireWindowSelectionWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntVector2(u"windowSize", windowSize);
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"sharedHotKeyButtonInternals", sharedHotKeyButtonInternals);
        for (int i = 0; i < BUTTON_COUNT; ++i)
        {
            io.Object(String::FormatTemp(u"hotKeyButton-%d", i), hotKeyButtons[i]);
        }
        io.Object(u"sharedSelectionButtonInternals", sharedSelectionButtonInternals);
        for (int i = 0; i < BUTTON_COUNT; ++i)
        {
            // The key is formed from the enumerator's name, so selectionButton-OwnedColonyShips
            // fills button 0. Renaming an enumerator therefore changes the key the data must use.
            io.Object(String::FormatTemp(u"selectionButton-%s", EmpireWindowSelectionType::ToName(i)), selectionButtons[i]);
        }
    }

    EmpireWindowSelectionWindow::EmpireWindowSelectionWindow(EmpireWindowSelectionWindowDef& def,
                                                             EmpireWindow& empireWindow)
        : Window(u"SelectionWindow"), m_Def(def), m_EmpireWindow(empireWindow)
    {
        for (EmpireWindowHotKeyButton& button : def.hotKeyButtons)
        {
            button.SetEmpireWindow(&empireWindow);
            AddChild(&button);
        }
        for (EmpireWindowSelectionButton& button : def.selectionButtons)
        {
            button.SetEmpireWindow(&empireWindow);
            AddChild(&button);
        }
        // Hidden until Open is called; visibility doubles as the open state that IsOpen reports.
        isVisible = false;
    }

    // The buttons are members of the definition and live on after this window, so they are
    // detached here and keep no tie to a destroyed parent.
    EmpireWindowSelectionWindow::~EmpireWindowSelectionWindow()
    {
        for (EmpireWindowSelectionButton& button : m_Def.selectionButtons)
        {
            RemoveChild(&button);
        }
        for (EmpireWindowHotKeyButton& button : m_Def.hotKeyButtons)
        {
            RemoveChild(&button);
        }
    }

    void EmpireWindowSelectionWindow::Open(int paintCount)
    {
        // The paint count and the visibility are set before the notification, so a handler that
        // looks at the window finds it already open.
        m_OpenedAtPaint = paintCount;
        isVisible = true;
        OnOpenChanged();
    }

    void EmpireWindowSelectionWindow::Close()
    {
        isVisible = false;
        OnOpenChanged();
    }

    void EmpireWindowSelectionWindow::OnCursorButtonUp(const Point& position, int)
    {
        if (!isVisible)
        {
            return;
        }
        // The comparisons are strict, so a release exactly on the border counts as outside. With
        // left at 100, x = 100 goes on to the closing test and x = 101 returns here.
        if (position.x > area.left && position.x < area.right && position.y > area.top && position.y < area.bottom)
        {
            return;
        }
        // An equal count means no paint has happened since Open, so this release belongs to the
        // click that opened the menu. If it opened at count 500, a release at 500 is ignored and
        // one at 501 closes it.
        if (m_EmpireWindow.GetPaintCount() != m_OpenedAtPaint)
        {
            m_EmpireWindow.CloseSelectionWindow();
        }
    }

    void EmpireWindowSelectionWindow::Paint(const Point&)
    {
        Color colour = Color::GetNamedColor(SELECTION_BACKDROP_COLOR);
        // Scales the backdrop's own opacity by the window's, so the backdrop fades along with the
        // window.
        colour.a *= alpha;
        g_WindowPainter.AddBrush(m_Def.backdrop.GetBrush(), area, colour);
        if (services != nullptr && services->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas))
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(SELECTION_OUTLINE_COLOR), 1);
        }
    }
}
