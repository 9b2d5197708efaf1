/*
 * Backs both the save and the record page: the kind given at construction picks the definition
 * name, the check box and, together with the connection state, the save type. The name entry and
 * the file list update each other through callbacks, with a flag that stops the exchange from
 * looping back. The button, Enter and an accepted overwrite question all lead to Save, which
 * checks the name, looks for an existing file and then sends a command or writes through the
 * screen services.
 */
#include "Game/Window/Screens/EscapeMenuSaveGameContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Core/GameSaveType.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WidgetPaint.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* REFUSED_NAME_TEXT = u"IDS_ESCAPEMENU_SAVE_REFUSEDNAME";
    }

    void EscapeMenuSaveGameContentWindow::AskToOverwriteFileDialogWindow::Ask(EscapeMenuSaveGameContentWindow& page)
    {
        // The page is stored before the dialog opens, because the dialog is shared and OnAccept
        // saves for whichever page asked last.
        m_pPage = &page;
        Open();
    }

    bool EscapeMenuSaveGameContentWindow::AskToOverwriteFileDialogWindow::OnAccept()
    {
        if (m_pPage != nullptr)
        {
            // Passing true skips the existence test; with false, Save would find the same file and
            // ask again.
            m_pPage->Save(true);
        }
        return true;
    }

    EscapeMenuSaveGameContentWindow::EscapeMenuSaveGameContentWindow(InGameScreen& screen, int kind,
                                                                     ScreenTextEntryDef* entryDef,
                                                                     AskToOverwriteFileDialogWindow& overwriteDialog)
        : FixedIconAndTextTabContentWindow(kind == KIND_SAVE ? u"saveGame" : u"recordGame"), m_Screen(screen),
          m_SavedGames(screen), fileNameTextEntry(u"fileNameTextEntry", entryDef, MAX_NAME_LENGTH),
          fileNameList(u"fileNameList", m_SavedGames), saveButton(u"saveButton", this),
          autoSaveCheckBox(u"autoSaveCheckBox", &checkBoxDef, Settings::Index::IsAutoSaveOn),
          autoRecordCheckBox(u"autoRecordCheckBox", &checkBoxDef, Settings::Index::IsAutoRecordOn),
          overwriteDialog(overwriteDialog), galaxyInfoWindow(true, &m_SavedGames), m_Kind(kind)
    {
        fileNameTextEntry.textEntry.callback = this;
        fileNameList.callback = this;
        AddChild(&fileNameTextEntry);
        AddChild(&fileNameListLabel);
        AddChild(&fileNameList);
        AddChild(&saveButton);
        AddChild(&galaxyInfoWindow);
        // Both check boxes are constructed, but only the one matching the kind becomes a child.
        // The destructor repeats this test so that it removes the same box.
        AddChild(kind == KIND_SAVE ? &autoSaveCheckBox : &autoRecordCheckBox);
    }

    EscapeMenuSaveGameContentWindow::~EscapeMenuSaveGameContentWindow()
    {
        RemoveChild(m_Kind == KIND_SAVE ? &autoSaveCheckBox : &autoRecordCheckBox);
        RemoveChild(&galaxyInfoWindow);
        RemoveChild(&saveButton);
        RemoveChild(&fileNameList);
        RemoveChild(&fileNameListLabel);
        RemoveChild(&fileNameTextEntry);
    }

    void EscapeMenuSaveGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        archive.ReadObject(u"fileNameTextEntry", fileNameTextEntry);
        archive.ReadObject(u"fileNameListLabel", fileNameListLabel);
        archive.ReadObject(u"fileNameList", fileNameList);
        archive.ReadObject(u"saveButton", saveButton);
        if (m_Kind == KIND_SAVE)
        {
            // Both check boxes point to the one checkBoxDef. The kind decides which key fills it,
            // and the other kind's box is not read at all.
            archive.ReadObject(u"autoSaveCheckBoxDef", checkBoxDef);
            archive.ReadObject(u"autoSaveCheckBox", autoSaveCheckBox);
        }
        else
        {
            archive.ReadObject(u"autoRecordCheckBoxDef", checkBoxDef);
            archive.ReadObject(u"autoRecordCheckBox", autoRecordCheckBox);
        }
        archive.ReadIntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        // These calls follow the reads so that the list and the panel work from the values just
        // loaded.
        fileNameList.OnParentAreaChanged();
        galaxyInfoWindow.OnParentAreaChanged();
    }

    void EscapeMenuSaveGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void EscapeMenuSaveGameContentWindow::UnregisterDefs(WindowDefs& defs) { defs.Unregister(&galaxyInfoWindow); }

    void EscapeMenuSaveGameContentWindow::RefreshFileList()
    {
        // The type is worked out again at each refresh, so the list follows the current connection
        // state. The panel comes last so that it shows the list with its selection already
        // cleared.
        fileNameList.Refresh(GetSaveType(), false);
        fileNameList.list.ClearSelection();
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    void EscapeMenuSaveGameContentWindow::OnTextChanged(TextEntry*)
    {
        if (!m_IsCopyingName && fileNameList.IsFileNameSelected())
        {
            fileNameList.list.ClearSelection();
        }
    }

    void EscapeMenuSaveGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
        // When nothing is selected the entry keeps its text; otherwise typing, which clears the
        // selection, would also wipe out what was typed.
        if (window->IsFileNameSelected())
        {
            // The flag is up only during SetText. A change reported to OnTextChanged in that time
            // would otherwise clear the very selection the name came from.
            m_IsCopyingName = true;
            fileNameTextEntry.textEntry.SetText(window->GetSelectedFileName());
            m_IsCopyingName = false;
        }
    }

    int EscapeMenuSaveGameContentWindow::GetSaveType() const
    {
        // Missing services count as a single-player game. For example, the record page gives
        // RecordedMultiPlayer with a connected client and RecordedSinglePlayer without one.
        const HUDServices* services = m_Screen.GetServices();
        const bool isNetworkGame = services != nullptr && services->IsGameClientConnected();
        if (m_Kind == KIND_SAVE)
        {
            return isNetworkGame ? GameSaveType::SavedMultiPlayer : GameSaveType::SavedSinglePlayer;
        }
        return isNetworkGame ? GameSaveType::RecordedMultiPlayer : GameSaveType::RecordedSinglePlayer;
    }

    bool EscapeMenuSaveGameContentWindow::IsNameAccepted() const
    {
        return SaveGameCommand::IsAcceptedName(fileNameTextEntry.textEntry.text.Get());
    }

    void EscapeMenuSaveGameContentWindow::Save(bool overwrite)
    {
        const char16_t* name = fileNameTextEntry.textEntry.text.Get();
        // An empty name ends the save silently, before the check that answers with a chat line.
        if (name[0] == 0)
        {
            return;
        }
        // The name becomes part of a path here and on every other machine.
        if (!IsNameAccepted())
        {
            g_HUD.AddChatSystemMessage(WidgetPaint::GetString(REFUSED_NAME_TEXT));
            return;
        }
        InGameScreenServices& screenServices = m_Screen.GetScreenServices();
        HUDServices* services = m_Screen.GetServices();
        const int type = GetSaveType();
        // Nothing has been written at this point and the entry still holds the name. Accepting the
        // question enters Save again from the top, so the name is checked and the type worked out
        // a second time.
        if (!overwrite && screenServices.DoesSavedGameExist(type, name))
        {
            overwriteDialog.Ask(*this);
            return;
        }
        // Only a network save travels as a command. A network recording has the type
        // RecordedMultiPlayer and so takes the local branch, as does everything when there are no
        // services.
        if (type == GameSaveType::SavedMultiPlayer && services != nullptr)
        {
            SaveGameCommand command(name);
            services->SendCommand(command);
        }
        else
        {
            screenServices.SaveGame(name, type);
            RefreshFileList();
        }
        fileNameList.list.ClearSelection();
        fileNameTextEntry.textEntry.SetText(u"");
        m_Screen.Close();
    }

    bool EscapeMenuSaveGameContentWindow::IsTabEnabled()
    {
        const HUDServices* services = m_Screen.GetServices();
        const bool isPlayingBack = services != nullptr && services->IsPlayingBackRecording();
        // A tutorial disables both pages, while playback disables only the record page.
        return !m_Screen.GetScreenServices().IsTutorial() && (m_Kind == KIND_SAVE || !isPlayingBack);
    }

    bool EscapeMenuSaveGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        return window != &saveButton || IsNameAccepted();
    }

    bool EscapeMenuSaveGameContentWindow::IsCharacterAllowed(TextEntry*, char16_t character)
    {
        // The loop turns away the listed punctuation, and the final comparison turns away control
        // characters. A tab (0x09) passes the loop but fails against 0x20, while a space (0x20) is
        // accepted.
        for (const char16_t* c = u"\\/:*?\"<>|"; *c != 0; ++c)
        {
            if (character == *c)
            {
                return false;
            }
        }
        return character >= 0x20;
    }

    bool EscapeMenuSaveGameContentWindow::OnKey(const KeyEvent& event)
    {
        if (event.kind != KeyKind::ENTER)
        {
            return false;
        }
        // Enter goes through the same checks as the button, including the overwrite question, and
        // counts as handled even when Save refuses the name.
        Save(false);
        return true;
    }

    void EscapeMenuSaveGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &saveButton)
        {
            Save(false);
        }
    }
}
