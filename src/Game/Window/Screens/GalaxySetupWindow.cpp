/*
 * Fills the scenario list for the chosen location and turns the selection into a GalaxySetup. The
 * location button's value drives the panel: a change reaches OnStateChanged, which refills the
 * list through RefreshScenarioList, and a new selection reaches OnTextListSelectionChanged, which
 * updates the information window. The list shows the text that LoadScenarioInfo gives, while
 * loading and remembering go by file name, so m_FileNames must stay parallel to the list items.
 * The constructor leaves the list empty; RefreshScenarioList has to run before a scenario can be
 * selected.
 */
#include "Game/Window/Screens/GalaxySetupWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The options dialog gets this panel as its callback while the panel is still being built.
    // That holds only as long as the dialog's constructor stores the pointer and makes no call
    // through it.
    GalaxySetupWindow::GalaxySetupWindow()
        : Window(u"GalaxySetupWindow"), scenarioListLabel(u"scenarioListLabel", nullptr),
          scenarioList(u"scenarioList"), scenarioFileLocationButton(nullptr),
          openGameOptionsDialogButton(u"openGameOptionsDialogButton", nullptr), gameOptionsDialog(this)
    {
        consumesCursorButtons = false;
        scenarioListLabel.callback = this;
        scenarioList.callback = this;
        // With one selected item at most, GetFirstSelected stands for the whole selection.
        scenarioList.maxSelected = 1;
        scenarioFileLocationButton.value = GalaxyScenarioFileLocation::BuiltInSmall;
        scenarioFileLocationButton.owner = this;
        openGameOptionsDialogButton.callback = this;
        AddChild(&scenarioListLabel);
        AddChild(&scenarioList);
        AddChild(&galaxyInfoWindow);
        AddChild(&scenarioFileLocationButton);
        AddChild(&openGameOptionsDialogButton);
    }

    // The children are members and are destroyed right after this body, so they leave the child
    // list first, in the reverse order of adding.
    GalaxySetupWindow::~GalaxySetupWindow()
    {
        RemoveChild(&openGameOptionsDialogButton);
        RemoveChild(&scenarioFileLocationButton);
        RemoveChild(&galaxyInfoWindow);
        RemoveChild(&scenarioList);
        RemoveChild(&scenarioListLabel);
    }

    void GalaxySetupWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.Object(u"scenarioListLabel", scenarioListLabel);
        for (int i = 0; i < LOCATION_COUNT; ++i)
        {
            // Each location has its own label text id, stored at the location's index, which is
            // how GetLabelText finds it again.
            FixedString<256> key;
            String::Format(key, u"scenarioListLabelTextId-%s", GalaxyScenarioFileLocation::NAMES[i]);
            io.String(key.Get(), scenarioListLabelTextIds[i]);
        }
        io.Object(u"scenarioList", scenarioList);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        // The area was written straight into the field, so the window is told to place itself
        // anew.
        galaxyInfoWindow.OnParentAreaChanged();
        io.Object(u"scenarioFileLocationButton", scenarioFileLocationButton);
        io.Object(u"openGameOptionsDialogButton", openGameOptionsDialogButton);
    }

    void GalaxySetupWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, u"GalaxySetup");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
        defs.Register(&gameOptionsDialog, &gameOptionsDialog, u"GameOptionsDialog");
        gameOptionsDialog.LoadRememberedOptions();
    }

    void GalaxySetupWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&gameOptionsDialog);
        defs.Unregister(&galaxyInfoWindow);
        defs.Unregister(this);
    }

    void GalaxySetupWindow::RefreshScenarioList()
    {
        scenarioList.ClearSelection();
        scenarioList.Clear();
        // The names go together with the items, or an index in the list would point to a file of
        // the previous location.
        m_FileNames.Clear();
        scenarioList.scrollBar.position = 0;
        const int location = scenarioFileLocationButton.value;
        GalaxyScenarioFileSystem::NameList names;
        GalaxyScenarioFileSystem::GetScenarioList(names, location);
        for (const FixedString<260>& name : names)
        {
            FixedString<256> shown;
            GalaxyScenarioFileSystem::LoadScenarioInfo(location, name.Get(), shown);
            scenarioList.AddItem(TextListItem(shown.Get(), Color(1.0f, 1.0f, 1.0f, 1.0f), false));
            FixedString<256> fileName;
            fileName.SetTruncated(name.Get());
            m_FileNames.Add(fileName);
        }
        if (m_FileNames.Size() == 0)
        {
            // Nothing gets selected in an empty location, so the details of the previous scenario
            // are cleared here.
            galaxyInfoWindow.Clear();
            return;
        }
        const char16_t* remembered = g_Settings.GetString(Settings::Index::LastSelectedScenarioName);
        // Index 0 stands when no name matches: with files A, B and C, a remembered B selects 1 and
        // a remembered D selects 0.
        int selected = 0;
        for (int i = 0; i < m_FileNames.Size(); ++i)
        {
            if (String::IsEqual(m_FileNames[i].Get(), remembered))
            {
                selected = i;
                break;
            }
        }
        // The flag keeps OnTextListSelectionChanged from saving this selection. Without it, a
        // visit to a location that lacks the remembered scenario would replace the remembered name
        // with that location's first one.
        m_IsSelectingItself = true;
        scenarioList.SetItemSelected(selected, true);
        m_IsSelectingItself = false;
    }

    bool GalaxySetupWindow::HasSelectedScenario() const
    {
        return scenarioList.GetItemCount() > 0 && scenarioList.GetFirstSelected() != -1;
    }

    const char16_t* GalaxySetupWindow::GetSelectedScenarioName() const
    {
        const int selected = scenarioList.GetFirstSelected();
        // The index is checked against the names too, because a refill adds an item before its
        // name. The result points into m_FileNames and must not be kept across a refill.
        return selected >= 0 && selected < m_FileNames.Size() ? m_FileNames[selected].Get() : nullptr;
    }

    void GalaxySetupWindow::FillGalaxySetup(GalaxySetup& setup)
    {
        // Starting from a fresh setup keeps values of an earlier fill from surviving in the branch
        // not taken below.
        setup = GalaxySetup();
        const GalaxyScenarioFileLocation::Enum location = scenarioFileLocationButton.value;
        const char16_t* name = GetSelectedScenarioName();
        if (location == GalaxyScenarioFileLocation::UserGenerated)
        {
            // A user generated scenario is loaded into the setup itself, while the other locations
            // pass on just file name and location.
            setup.useRandomScenario = true;
            if (name != nullptr)
            {
                GalaxyScenarioFileSystem::LoadScenario(name, location, setup.randomScenario);
            }
        }
        else
        {
            setup.scenarioFileName.SetTruncated(name != nullptr ? name : u"");
            setup.scenarioFileLocation = location;
        }
        setup.gameOptions = gameOptionsDialog.GetGameOptions();
    }

    void GalaxySetupWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The definition is relative to the parent and is moved as a copy, so repeated calls
            // don't add up: a corner at (10, 20) in a parent at (100, 50) lands at (110, 70).
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void GalaxySetupWindow::OnStateChanged(ScreenButton* button)
    {
        if (button == &scenarioFileLocationButton)
        {
            RefreshScenarioList();
        }
    }

    void GalaxySetupWindow::OnTextListSelectionChanged(TextList*)
    {
        const char16_t* name = GetSelectedScenarioName();
        if (name == nullptr)
        {
            galaxyInfoWindow.Clear();
            return;
        }
        galaxyInfoWindow.ShowScenarioFile(name, scenarioFileLocationButton.value);
        if (!m_IsSelectingItself)
        {
            // A choice made by hand is written out at once, whether or not a game is started
            // afterwards.
            g_Settings.SetString(Settings::Index::LastSelectedScenarioName, name);
            g_Settings.Save();
        }
    }

    const char16_t* GalaxySetupWindow::GetLabelText(ScreenLabel*)
    {
        const int location = scenarioFileLocationButton.value;
        return location >= 0 && location < LOCATION_COUNT
                   ? g_StringSystem.GetString(scenarioListLabelTextIds[location].Get())
                   : nullptr;
    }

    void GalaxySetupWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (!VerifyText(screenButton == &openGameOptionsDialogButton, u"false"))
        {
            return;
        }
        gameOptionsDialog.Open();
    }
}
