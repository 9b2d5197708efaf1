#include "Game/Window/Screens/GalaxyRandomizerWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        constexpr int EDITED_LOCATION = GalaxyScenarioFileLocation::UserGenerated;
    }

    // ---- the rename dialog

    GalaxyRandomizerWindow::RenameFileDialogWindow::RenameFileDialogWindow(GalaxyRandomizerWindow& owner)
        : FixedTitleDialogWindow(u"GalaxyRandomizerRenameFileDialog", BothButtons)
        , textEntry(u"textEntry", &textEntryDef, GalaxyRandomizerFiles::MAX_NAME_LENGTH)
        , m_Owner(owner)
    {
        textEntry.textEntry.isFileNameOnly = true;
        AddChild(&textEntry);
    }

    GalaxyRandomizerWindow::RenameFileDialogWindow::~RenameFileDialogWindow() { RemoveChild(&textEntry); }

    void GalaxyRandomizerWindow::RenameFileDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"textEntry", textEntry);
    }

    bool GalaxyRandomizerWindow::RenameFileDialogWindow::GetIsAcceptButtonEnabled()
    {
        return GalaxyRandomizerFiles::IsAcceptableNewName(textEntry.textEntry.text.Get());
    }

    bool GalaxyRandomizerWindow::RenameFileDialogWindow::OnAccept()
    {
        if (!GetIsAcceptButtonEnabled())
        {
            return false;
        }
        m_Owner.Rename(textEntry.textEntry.text.Get());
        return true;
    }

    void GalaxyRandomizerWindow::RenameFileDialogWindow::OnParentAreaChanged()
    {
        DialogWindow::OnParentAreaChanged();
        // The entry's area is relative to the content area of the box.
        const Rectangle content = MapRefArea(contentRefArea);
        Rectangle placed = textEntry.definitionArea;
        placed.Offset(content.GetTopLeft());
        textEntry.usesDefinitionArea = false;
        textEntry.SetArea(placed);
    }

    // ---- the editor

    void GalaxyRandomizerWindow::Def::Read(Archive& archive)
    {
        if (m_Window.tabPage != nullptr)
        {
            m_Window.tabPage->FixedIconAndTextTabContentWindow::Read(archive);
        }
        else
        {
            ArchiveReader io{archive};
            BrushRef icon;
            FixedString<256> text;
            io.SingleLine(u"tabButtonIcon", icon);
            io.String(u"tabButtonText", text);
        }
        ArchiveReader io{archive};
        io.Object(u"fileListLabel", m_Window.fileListLabel);
        io.Object(u"fileList", m_Window.fileList);
        io.Object(u"previewButton", m_Window.previewButton);
        io.Object(u"createScenarioButton", m_Window.createScenarioButton);
        io.Object(u"deleteScenarioButton", m_Window.deleteScenarioButton);
        io.Object(u"copyScenarioButton", m_Window.copyScenarioButton);
        io.Object(u"renameScenarioButton", m_Window.renameScenarioButton);
        io.Object(u"saveScenarioButton", m_Window.saveScenarioButton);
        // Neutral until S7: the parameter controls (scale, counts, stars, rings, planet groups) are not read.
        io.String(u"newScenarioTemplateName", m_Window.newScenarioTemplateName);
    }

    GalaxyRandomizerWindow::GalaxyRandomizerWindow() : Window(u"GalaxyRandomizerWindow")
    {
        fileList.callback = this;
        for (Window* child : {static_cast<Window*>(&fileListLabel), static_cast<Window*>(&fileList),
                              static_cast<Window*>(&previewButton), static_cast<Window*>(&createScenarioButton),
                              static_cast<Window*>(&deleteScenarioButton), static_cast<Window*>(&copyScenarioButton),
                              static_cast<Window*>(&renameScenarioButton), static_cast<Window*>(&saveScenarioButton),
                              static_cast<Window*>(&renameDialog)})
        {
            AddChild(child);
        }
    }

    GalaxyRandomizerWindow::~GalaxyRandomizerWindow()
    {
        for (Window* child : {static_cast<Window*>(&renameDialog), static_cast<Window*>(&saveScenarioButton),
                              static_cast<Window*>(&renameScenarioButton), static_cast<Window*>(&copyScenarioButton),
                              static_cast<Window*>(&deleteScenarioButton), static_cast<Window*>(&createScenarioButton),
                              static_cast<Window*>(&previewButton), static_cast<Window*>(&fileList),
                              static_cast<Window*>(&fileListLabel)})
        {
            RemoveChild(child);
        }
    }

    void GalaxyRandomizerWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&def, this, u"GalaxyRandomizer");
        defs.Register(&renameDialog, &renameDialog, u"GalaxyRandomizerRenameFileDialog");
    }

    void GalaxyRandomizerWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&renameDialog);
        defs.Unregister(&def);
    }

    void GalaxyRandomizerWindow::OnParentAreaChanged() { SetArea(parent != nullptr ? parent->area : Rectangle()); }

    const char16_t* GalaxyRandomizerWindow::GetSelectedFileName() const
    {
        const int row = fileList.GetFirstSelected();
        return row >= 0 && row < fileList.GetItemCount() ? fileList.GetItem(row).text.Get() : nullptr;
    }

    void GalaxyRandomizerWindow::SelectByName(const char16_t* name)
    {
        for (int row = 0; row < fileList.GetItemCount(); ++row)
        {
            if (String::Compare(fileList.GetItem(row).text.Get(), name) == 0)
            {
                fileList.ClearSelection();
                fileList.SetItemSelected(row, true);
                return;
            }
        }
    }

    void GalaxyRandomizerWindow::RefreshFileList()
    {
        GalaxyRandomizerFiles::Name selected;
        if (const char16_t* name = GetSelectedFileName())
        {
            selected = name;
        }
        fileList.Clear();
        GalaxyScenarioFileSystem::NameList names;
        GalaxyScenarioFileSystem::GetScenarioList(names, EDITED_LOCATION);
        for (const auto& name : names)
        {
            fileList.AddItem(TextListItem(name.Get(), -1));
        }
        if (!selected.IsEmpty())
        {
            SelectByName(selected.Get());
        }
    }

    void GalaxyRandomizerWindow::OnTextListSelectionChanged(TextList* list)
    {
        const char16_t* name = list == &fileList ? GetSelectedFileName() : nullptr;
        // The file loaded already keeps its unsaved edits.
        if (name == nullptr || String::Compare(name, currentFileName.Get()) == 0)
        {
            return;
        }
        currentFileName = name;
        GalaxyScenario loaded;
        if (GalaxyScenarioFileSystem::LoadScenario(name, EDITED_LOCATION, loaded))
        {
            editedScenario = loaded;
        }
    }

    bool GalaxyRandomizerWindow::IsWindowEnabled(const Window* window) const
    {
        // Neutral until S7: preview starts no game yet; its button stays disabled.
        if (window == &previewButton)
        {
            return false;
        }
        if ((window == &deleteScenarioButton || window == &copyScenarioButton || window == &renameScenarioButton ||
             window == &saveScenarioButton) &&
            GetSelectedFileName() == nullptr)
        {
            return false;
        }
        return Window::IsWindowEnabled(window);
    }

    void GalaxyRandomizerWindow::Rename(const char16_t* newName)
    {
        const char16_t* selected = GetSelectedFileName();
        if (selected == nullptr)
        {
            return;
        }
        const GalaxyRandomizerFiles::Name oldName(selected);
        const GalaxyRandomizerFiles::Name name(newName);
        if (GalaxyRandomizerFiles::Rename(oldName.Get(), name.Get(), editedScenario))
        {
            currentFileName = name;
        }
        RefreshFileList();
        SelectByName(name.Get());
    }

    void GalaxyRandomizerWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        const char16_t* selected = GetSelectedFileName();
        const GalaxyRandomizerFiles::Name selectedName(selected != nullptr ? selected : u"");
        if (screenButton == &createScenarioButton)
        {
            GalaxyRandomizerFiles::Name created;
            files.Create(newScenarioTemplateName.Get(), created);
            RefreshFileList();
        }
        else if (selected == nullptr)
        {
            // Every other operation works on the selected file.
        }
        else if (screenButton == &deleteScenarioButton)
        {
            GalaxyRandomizerFiles::Delete(selectedName.Get());
            editedScenario = GalaxyScenario();
            RefreshFileList();
        }
        else if (screenButton == &copyScenarioButton)
        {
            GalaxyRandomizerFiles::Name copy;
            if (GalaxyRandomizerFiles::Copy(selectedName.Get(), editedScenario, copy))
            {
                RefreshFileList();
                SelectByName(copy.Get());
            }
        }
        else if (screenButton == &renameScenarioButton)
        {
            renameDialog.textEntry.textEntry.SetText(selectedName.Get());
            renameDialog.Open();
        }
        else if (screenButton == &saveScenarioButton)
        {
            GalaxyRandomizerFiles::Save(selectedName.Get(), editedScenario);
        }
    }
}
