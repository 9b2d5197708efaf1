/*
 * Lets the user pick a theme and a colour from two grids of emblem buttons. The picker's two
 * selected indices are the shared state: a press only writes one of them, and each button reads
 * both kinds of choice back when painted, so both grids follow without being told. Rebuild takes
 * the starting choice from the owner, creates the buttons and lays them out; OnAccept hands the
 * result back. The picker owns the buttons, while the window tree refers to them as children, so
 * they must leave the tree before they are destroyed.
 */
#include "Game/Window/Screens/PlayerThemePickerWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PlayerThemePickerWindowCallback.h"

namespace Kvar
{
    // ---- the buttons

    PlayerThemePickerWindow::CustomPlayerThemeButton::CustomPlayerThemeButton(PlayerThemePickerWindow& picker,
                                                                              int themeIndex)
        : PlayerThemeButton(&picker.buttonDef, nullptr), index(themeIndex), m_Picker(picker)
    {
        // The button is its own callback, so the base class's painting and pressing come back to
        // the methods below.
        callback = this;
    }

    Brush* PlayerThemePickerWindow::CustomPlayerThemeButton::GetTheme()
    {
        const int colour = m_Picker.selectedColorIndex;
        // Without a valid selected colour there is nothing to tint the picture with, so no emblem
        // is shown.
        return colour >= 0 && colour < COLOR_COUNT ? GetThemeBrush(index) : nullptr;
    }

    Color PlayerThemePickerWindow::CustomPlayerThemeButton::GetColor()
    {
        return GetPlayerColor(m_Picker.selectedColorIndex, alpha);
    }

    bool PlayerThemePickerWindow::CustomPlayerThemeButton::IsOn() { return index == m_Picker.selectedThemeIndex; }

    void PlayerThemePickerWindow::CustomPlayerThemeButton::OnPressed() { m_Picker.selectedThemeIndex = index; }

    PlayerThemePickerWindow::CustomPlayerColorButton::CustomPlayerColorButton(PlayerThemePickerWindow& picker,
                                                                              int colorIndex)
        : PlayerThemeButton(&picker.buttonDef, nullptr), index(colorIndex), m_Picker(picker)
    {
        callback = this;
        // Also answers for its own enabled state, through IsWindowEnabled below.
        enabledCallback = this;
    }

    Brush* PlayerThemePickerWindow::CustomPlayerColorButton::GetTheme()
    {
        // Each colour button shows the selected theme in its own colour, so picking a theme
        // changes the picture on the whole colour grid.
        return GetThemeBrush(m_Picker.selectedThemeIndex);
    }

    Color PlayerThemePickerWindow::CustomPlayerColorButton::GetColor()
    {
        if (m_Picker.callback != nullptr && !m_Picker.callback->IsColorAvailable(index))
        {
            // An unavailable colour still gets a button, but its emblem is painted in this
            // replacement colour instead of its own.
            return g_HUDColor.GetSubValue(alpha);
        }
        return GetPlayerColor(index, alpha);
    }

    bool PlayerThemePickerWindow::CustomPlayerColorButton::IsOn() { return index == m_Picker.selectedColorIndex; }

    void PlayerThemePickerWindow::CustomPlayerColorButton::OnPressed() { m_Picker.selectedColorIndex = index; }

    bool PlayerThemePickerWindow::CustomPlayerColorButton::IsWindowEnabled(const Window*) const
    {
        // Uses the same test as GetColor, so a colour shown as unavailable is also disabled.
        // Without an owner to ask, every colour is enabled.
        return m_Picker.callback == nullptr || m_Picker.callback->IsColorAvailable(index);
    }

    // ---- the dialog

    PlayerThemePickerWindow::PlayerThemePickerWindow(PlayerThemePickerWindowCallback* owner)
        : FixedTitleDialogWindow(u"PlayerThemePickerWindow", BothButtons), callback(owner)
    {
    }

    // Runs before the button vectors and the window base are destroyed, so the base never sees
    // child pointers to buttons that are already gone.
    PlayerThemePickerWindow::~PlayerThemePickerWindow() { RemoveButtons(); }

    void PlayerThemePickerWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.IntVector2(u"themeButtonSize", themeButtonSize);
        io.IntPoint(u"themeButtonStride", themeButtonStride);
        io.IntPoint(u"themeButtonTopLeftOffset", themeButtonTopLeftOffset);
        // Despite its name, this is how many buttons fit in one row, not how many rows there are;
        // LayOut starts a new row when it is reached. The same goes for the colour value below.
        io.UnsignedInt(u"themeButtonMaxRowCount", themeButtonMaxRowCount);
        io.IntVector2(u"colorButtonSize", colorButtonSize);
        io.IntPoint(u"colorButtonStride", colorButtonStride);
        io.IntPoint(u"colorButtonTopLeftOffset", colorButtonTopLeftOffset);
        io.UnsignedInt(u"colorButtonMaxRowCount", colorButtonMaxRowCount);
    }

    Brush* PlayerThemePickerWindow::GetThemeBrush(int themeIndex)
    {
        const PlayerThemeSystem* themes = PlayerThemeSystem::GetGameSystem();
        if (themes == nullptr)
        {
            return nullptr;
        }
        // Rebuild counts the themes of this same default group, so a button's index and the
        // picture found here belong together. Both places must use the same group.
        const PlayerThemeGroup* group = themes->GetGroup(themes->GetDefaultGroupIndex());
        if (group == nullptr || themeIndex < 0 || themeIndex >= group->GetCount())
        {
            return nullptr;
        }
        return group->GetTheme(THEME_PICTURE_KIND, themeIndex);
    }

    Color PlayerThemePickerWindow::GetPlayerColor(int colorIndex, float alpha)
    {
        if (colorIndex < 0 || colorIndex >= COLOR_COUNT)
        {
            return Color();
        }
        Color colour = g_HUDColor.playerColor[colorIndex];
        // Scales the table's own alpha instead of replacing it: 0.8 in the table at a window alpha
        // of 0.5 gives 0.4.
        colour.a *= alpha;
        return colour;
    }

    bool PlayerThemePickerWindow::OnAccept()
    {
        if (callback != nullptr)
        {
            // Until this call the picks live only in the picker; pressing buttons doesn't tell the
            // owner anything.
            callback->OnThemeAndColorChosen(selectedThemeIndex, selectedColorIndex);
        }
        return true;
    }

    void PlayerThemePickerWindow::OnDialogOpened() { Rebuild(); }

    void PlayerThemePickerWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        // Button areas are computed from the mapped content area at layout time, so they have to
        // be worked out again when the parent's area changes.
        Rebuild();
    }

    void PlayerThemePickerWindow::RemoveButtons()
    {
        for (auto& button : m_ThemeButtons)
        {
            // Taken out of the tree while the button still exists; clearing the vectors below is
            // what destroys it.
            RemoveChild(button.get());
        }
        for (auto& button : m_ColorButtons)
        {
            RemoveChild(button.get());
        }
        m_ThemeButtons.clear();
        m_ColorButtons.clear();
    }

    void PlayerThemePickerWindow::Rebuild()
    {
        // Old buttons go first, since this runs on opening and on each area change and would
        // otherwise add a second set.
        RemoveButtons();
        if (callback != nullptr)
        {
            // Fills both indices before any button is created. Without an owner the picker keeps
            // the values it has.
            callback->GetCurrentThemeAndColor(selectedThemeIndex, selectedColorIndex);
        }
        // Stays 0 without a theme system or default group; the dialog then has colour buttons
        // only, and those show no emblem.
        int themeCount = 0;
        if (const PlayerThemeSystem* themes = PlayerThemeSystem::GetGameSystem())
        {
            if (const PlayerThemeGroup* group = themes->GetGroup(themes->GetDefaultGroupIndex()))
            {
                themeCount = group->GetCount();
            }
        }
        std::vector<Window*> themeWindows;
        for (int i = 0; i < themeCount; ++i)
        {
            // The loop index becomes the button's theme index, which is what a press selects and
            // what the owner receives on accept.
            m_ThemeButtons.push_back(std::make_unique<CustomPlayerThemeButton>(*this, i));
            themeWindows.push_back(m_ThemeButtons.back().get());
        }
        std::vector<Window*> colorWindows;
        for (int i = 0; i < COLOR_COUNT; ++i)
        {
            m_ColorButtons.push_back(std::make_unique<CustomPlayerColorButton>(*this, i));
            colorWindows.push_back(m_ColorButtons.back().get());
        }
        for (Window* button : themeWindows)
        {
            AddChild(button);
        }
        for (Window* button : colorWindows)
        {
            AddChild(button);
        }
        LayOut(themeWindows, themeButtonSize, themeButtonStride, themeButtonTopLeftOffset, themeButtonMaxRowCount);
        LayOut(colorWindows, colorButtonSize, colorButtonStride, colorButtonTopLeftOffset, colorButtonMaxRowCount);
    }

    void PlayerThemePickerWindow::LayOut(const std::vector<Window*>& buttons, const Point& size, const Point& stride,
                                         const Point& offset, unsigned int maxRowCount)
    {
        const Rectangle content = MapRefArea(contentRefArea);
        // Offsets count from the content area's top left corner. Strides run from one button's
        // left or top edge to the next one's, so the gap is the stride minus the size.
        const Point start(content.left + offset.x, content.top + offset.y);
        Point at = start;
        unsigned int inRow = 0;
        for (Window* button : buttons)
        {
            button->SetArea(Rectangle(at.x, at.y, at.x + size.x, at.y + size.y));
            ++inRow;
            // With 3 per row, a start of (110, 110) and a stride of (50, 50), buttons land at x
            // 110, 160 and 210, and the fourth at (110, 160). A limit of 0 or 1 gives a single
            // column, because inRow is already 1 at the first test.
            if (inRow < maxRowCount)
            {
                at.x += stride.x;
            }
            else
            {
                at.x = start.x;
                at.y += stride.y;
                inRow = 0;
            }
        }
    }
}
