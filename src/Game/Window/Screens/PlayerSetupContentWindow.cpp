/*
 * Lets the local player edit the profile that is kept in g_Settings. The page's buttons report to
 * OnButtonPressed, which opens the name dialog or the theme picker, or steps the picture index on
 * the spot. The dialog writes its result in OnAccept, and the picker hands its choice back through
 * OnThemeAndColorChosen, so the page itself keeps no copy of the values. The owner has to call
 * RegisterDefs and UnregisterDefs as a pair around the page's use, because the definitions
 * registered are members of the page.
 */
#include "Game/Window/Screens/PlayerSetupContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/Button.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

#include <limits>

namespace Kvar
{
    // ---- the name dialog

    PlayerSetupContentWindow::ChangePlayerNameDialogWindow::ChangePlayerNameDialogWindow(
        const SetupPanelServices& services)
        : FixedTitleDialogWindow(u"ChangeNameDialogWindow", BothButtons),
          nameTextEntry(u"nameTextEntry", &textEntryDef, MAX_NAME_LENGTH), m_Services(services)
    {
        AddChild(&nameTextEntry);
    }

    PlayerSetupContentWindow::ChangePlayerNameDialogWindow::~ChangePlayerNameDialogWindow()
    {
        // The entry is a member and is destroyed before the base window, so it is detached while
        // both still exist.
        RemoveChild(&nameTextEntry);
    }

    void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"nameTextEntry", nameTextEntry);
    }

    bool PlayerSetupContentWindow::ChangePlayerNameDialogWindow::GetIsAcceptButtonEnabled()
    {
        return !nameTextEntry.textEntry.text.IsEmpty();
    }

    bool PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnAccept()
    {
        // Tests again what GetIsAcceptButtonEnabled tests, so an empty name is not stored even if
        // accepting is reached without the button.
        if (nameTextEntry.textEntry.text.IsEmpty())
        {
            return false;
        }
        g_Settings.SetString(Settings::Index::PlayerName, nameTextEntry.textEntry.text.Get());
        g_Settings.Save();
        return true;
    }

    void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnDialogOpened()
    {
        // Starts each opening from the current name, which drops whatever was typed in an earlier
        // opening and not accepted.
        nameTextEntry.textEntry.SetText(m_Services.GetLocalPlayerName());
    }

    void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnParentAreaChanged()
    {
        DialogWindow::OnParentAreaChanged();
        // The entry's area is relative to the content area of the box.
        const Rectangle content = MapRefArea(contentRefArea);
        // Moves a copy, so definitionArea stays relative for the next change. With the content
        // area at (100, 50) and the entry defined at (10, 20), the entry is placed at (110, 70).
        Rectangle placed = nameTextEntry.definitionArea;
        placed.Offset(content.GetTopLeft());
        nameTextEntry.usesDefinitionArea = false;
        nameTextEntry.SetArea(placed);
    }

    // ---- the page

    void PlayerSetupContentWindow::Def::Read(Archive& archive)
    {
        // The definition has no values of its own; reading it fills the windows of the page
        // directly, so the page has to exist first.
        ArchiveReader io{archive};
        io.Object(u"picturePreviewWindow", m_Page.picturePreviewWindow);
        io.Object(u"changeNameButton", m_Page.changeNameButton);
        io.Object(u"changeThemeButton", m_Page.changeThemeButton);
        io.Object(u"changePictureButton", m_Page.changePictureButton);
        io.Object(u"bigNameAndIconWindow", m_Page.bigNameAndIconWindow);
    }

    PlayerSetupContentWindow::PlayerSetupContentWindow(const SetupPanelServices& services)
        : FixedIconAndTextTabContentWindow(u"PlayerSetupContentWindow"), nameDialog(services),
          changeNameButton(u"changeNameButton", this), changeThemeButton(u"changeThemeButton", this),
          changePictureButton(u"changePictureButton", this), bigNameAndIconWindow(services)
    {
        AddChild(&picturePreviewWindow);
        AddChild(&changeNameButton);
        AddChild(&changeThemeButton);
        AddChild(&changePictureButton);
        AddChild(&bigNameAndIconWindow);
    }

    PlayerSetupContentWindow::~PlayerSetupContentWindow()
    {
        RemoveChild(&bigNameAndIconWindow);
        RemoveChild(&changePictureButton);
        RemoveChild(&changeThemeButton);
        RemoveChild(&changeNameButton);
        RemoveChild(&picturePreviewWindow);
    }

    void PlayerSetupContentWindow::RegisterDefs(WindowDefs& defs)
    {
        // The theme button definition is registered apart from the picker that owns it, under its
        // own name and with null in place of a window.
        defs.Register(&def, this, u"PlayerSetupContentWindow");
        defs.Register(&themePicker, &themePicker, u"PlayerThemePickerDialog");
        defs.Register(&themePicker.buttonDef, nullptr, u"PlayerThemeButton");
        defs.Register(&nameDialog, &nameDialog, u"ChangePlayerNameDialog");
    }

    void PlayerSetupContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        // Takes back everything RegisterDefs handed over, in reverse order; a definition added
        // there needs its counterpart here.
        defs.Unregister(&nameDialog);
        defs.Unregister(&themePicker.buttonDef);
        defs.Unregister(&themePicker);
        defs.Unregister(&def);
    }

    void PlayerSetupContentWindow::GetCurrentThemeAndColor(int& themeIndex, int& colorIndex)
    {
        themeIndex = g_Settings.GetInt(Settings::Index::PlayerThemeIndex);
        colorIndex = g_Settings.GetInt(Settings::Index::PlayerColorIndex);
    }

    void PlayerSetupContentWindow::OnThemeAndColorChosen(int themeIndex, int colorIndex)
    {
        g_Settings.SetInt(Settings::Index::PlayerThemeIndex, themeIndex);
        g_Settings.Save();
        g_Settings.SetInt(Settings::Index::PlayerColorIndex, colorIndex);
        g_Settings.Save();
    }

    void PlayerSetupContentWindow::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        // Buttons are told apart by address, so a new button needs a branch here or its press ends
        // in the report at the bottom.
        if (screenButton == &changeNameButton)
        {
            nameDialog.Open();
        }
        else if (screenButton == &changeThemeButton)
        {
            themePicker.Open();
        }
        else if (screenButton == &changePictureButton)
        {
            const int index = g_Settings.GetInt(Settings::Index::PlayerPictureIndex);
            int stepped = index;
            // A primary press goes forward and any other press goes back: from 4 to 5 or to 3. At
            // the largest int the index stays, since adding 1 would overflow, and at 0 it stays 0.
            if (Button::IsPrimaryPress(source))
            {
                stepped = index < std::numeric_limits<int>::max() ? index + 1 : index;
            }
            else
            {
                stepped = index > 0 ? index - 1 : 0;
            }
            // Still needed after the steps above for a negative stored index: -5 with a primary
            // press becomes -4 and is saved as 0.
            g_Settings.SetInt(Settings::Index::PlayerPictureIndex, stepped < 0 ? 0 : stepped);
            g_Settings.Save();
        }
        else
        {
            VerifyText(false, u"false");
        }
    }
}
