#include "Game/Window/Screens/GalaxyRandomizerWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Window/WindowDefs.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int EDITED_LOCATION = GalaxyScenarioFileLocation::UserGenerated;
        constexpr int MAX_STAR_PLAYER_DIGITS = 2;

        // The string-table text of the design of that name; "unknown" when
        // no design of the scenario definition has it.
        const char16_t* ShownStarDesignName(const GalaxyScenario& scenario, const char16_t* designName)
        {
            if (scenario.def != nullptr)
            {
                for (const auto& type : scenario.def->starTypes)
                {
                    if (String::IsEqual(type.designName.Get(), designName))
                    {
                        return g_StringSystem.GetString(type.designStringId.Get());
                    }
                }
            }
            return u"unknown";
        }

        void SelectRow(ScreenTextList& list, int row)
        {
            list.ClearSelection();
            list.SetItemSelected(row, true);
        }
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
        io.Object(u"textEntryDef", m_Window.textEntryDef);
        io.Object(u"scrollBarDef", m_Window.scrollBarDef);
        io.Object(u"fileListLabel", m_Window.fileListLabel);
        io.Object(u"fileList", m_Window.fileList);
        io.Object(u"previewButton", m_Window.previewButton);
        io.Object(u"createScenarioButton", m_Window.createScenarioButton);
        io.Object(u"deleteScenarioButton", m_Window.deleteScenarioButton);
        io.Object(u"copyScenarioButton", m_Window.copyScenarioButton);
        io.Object(u"renameScenarioButton", m_Window.renameScenarioButton);
        io.Object(u"saveScenarioButton", m_Window.saveScenarioButton);
        io.Object(u"galaxyPlayerCountLabel", m_Window.galaxyPlayerCountLabel);
        io.Object(u"galaxyPlanetCountLabel", m_Window.galaxyPlanetCountLabel);
        io.Object(u"galaxyPlayerCount", m_Window.galaxyPlayerCount);
        io.Object(u"galaxyPlanetCount", m_Window.galaxyPlanetCount);
        io.Object(u"starListLabel", m_Window.starListLabel);
        io.Object(u"starList", m_Window.starList);
        io.Object(u"addStarButton", m_Window.addStarButton);
        io.Object(u"removeStarButton", m_Window.removeStarButton);
        io.Object(u"starPlayerCountTextEntry", m_Window.starPlayerCountTextEntry);
        io.Object(u"starRadiusScrollBar", m_Window.starRadiusScrollBar);
        // Neutral until S7: the scale bar, the star design chooser, the lane bars, the rings and the planet groups are not read.
        UnsignedIntField(io, u"minStarRadius", m_Window.minStarRadius);
        UnsignedIntField(io, u"maxStarRadius", m_Window.maxStarRadius);
        io.String(u"newScenarioTemplateName", m_Window.newScenarioTemplateName);
        io.Object(u"newStarTemplate", m_Window.newStarTemplate);
    }

    GalaxyRandomizerWindow::GalaxyRandomizerWindow()
        : Window(u"GalaxyRandomizerWindow")
        , starPlayerCountTextEntry(u"starPlayerCountTextEntry", &textEntryDef, MAX_STAR_PLAYER_DIGITS)
    {
        fileList.callback = this;
        starList.callback = this;
        starPlayerCountTextEntry.textEntry.isDigitsOnly = true;
        starPlayerCountTextEntry.textEntry.callback = this;
        starRadiusScrollBar.callback = this;
        for (Window* child : Children())
        {
            AddChild(child);
        }
    }

    GalaxyRandomizerWindow::~GalaxyRandomizerWindow()
    {
        for (Window* child : Children())
        {
            RemoveChild(child);
        }
    }

    std::array<Window*, 19> GalaxyRandomizerWindow::Children()
    {
        return {&fileListLabel,          &fileList,          &previewButton,          &createScenarioButton,
                &deleteScenarioButton,   &copyScenarioButton, &renameScenarioButton,  &saveScenarioButton,
                &galaxyPlayerCountLabel, &galaxyPlanetCountLabel, &galaxyPlayerCount,  &galaxyPlanetCount,
                &starListLabel,          &starList,          &addStarButton,          &removeStarButton,
                &starPlayerCountTextEntry, &starRadiusScrollBar, &renameDialog};
    }

    GalaxyRandomizerWindow::Counts GalaxyRandomizerWindow::GetCounts(const GalaxyScenarioRandomizer::Params& params)
    {
        // Each player's home planet and extra planets.
        int perPlayerMin = 1;
        int perPlayerMax = 1;
        for (const auto& group : params.playerParams.extraPlanetGroups)
        {
            perPlayerMin += int(group.minCount);
            perPlayerMax += int(group.maxCount);
        }
        Counts counts;
        for (const auto& star : params.stars)
        {
            const int players = int(star.maxPlayerCount);
            counts.players += players;
            counts.minPlanets += players * perPlayerMin;
            counts.maxPlanets += players * perPlayerMax;
            for (const auto& ring : star.rings)
            {
                for (const auto& group : ring.planetGroups)
                {
                    counts.minPlanets += int(group.minCount);
                    counts.maxPlanets += int(group.maxCount);
                }
            }
        }
        return counts;
    }

    const char16_t* GalaxyRandomizerWindow::GetLabelText(ScreenLabel* label)
    {
        const Counts counts = GetCounts(editedScenario.randomizerParams);
        if (label == &galaxyPlayerCount)
        {
            String::Format(shownPlayerCount, u"%d", counts.players);
            return shownPlayerCount.Get();
        }
        if (label == &galaxyPlanetCount)
        {
            String::Format(shownPlanetCount, u"%d - %d", counts.minPlanets, counts.maxPlanets);
            return shownPlanetCount.Get();
        }
        VerifyText(false, u"false");
        return nullptr;
    }

    int GalaxyRandomizerWindow::GetSelectedStar() const
    {
        const int row = starList.GetFirstSelected();
        return row >= 0 && row < editedScenario.randomizerParams.stars.Size() ? row : -1;
    }

    void GalaxyRandomizerWindow::RebuildStarList()
    {
        const int remembered = starList.GetFirstSelected();
        starList.Clear();
        for (const auto& star : editedScenario.randomizerParams.stars)
        {
            starList.AddItem(TextListItem(ShownStarDesignName(editedScenario, star.type.Get()), -1));
        }
        if (starList.GetItemCount() > 0)
        {
            SelectRow(starList, remembered >= 0 && remembered < starList.GetItemCount() ? remembered : 0);
        }
        RefreshStarControls();
    }

    void GalaxyRandomizerWindow::RefreshStarControls()
    {
        const int star = GetSelectedStar();
        starPlayerCountTextEntry.isVisible = star != -1;
        starRadiusScrollBar.isVisible = star != -1;
        if (star == -1)
        {
            return;
        }
        // The bar's steps are whole units: the position it settles on is
        // reported back and stored, cut to the step and into the range.
        starRadiusScrollBar.SetRange(minStarRadius, maxStarRadius,
                                     int(editedScenario.randomizerParams.stars[star].radius));
        FixedString<16> text;
        String::Format(text, u"%d", int(editedScenario.randomizerParams.stars[star].maxPlayerCount));
        TextEntry& entry = starPlayerCountTextEntry.textEntry;
        entry.SetText(text.Get());
        entry.caret = entry.anchor = String::GetLength(entry.text.Get());
    }

    void GalaxyRandomizerWindow::OnScrollBarPositionChanged(ScreenScrollBar* scrollBar)
    {
        const int star = GetSelectedStar();
        if (scrollBar == &starRadiusScrollBar && star != -1)
        {
            editedScenario.randomizerParams.stars[star].radius = float(starRadiusScrollBar.scrollBar.position);
        }
    }

    bool GalaxyRandomizerWindow::IsCharacterAllowed(TextEntry* entry, char16_t character)
    {
        return entry != &starPlayerCountTextEntry.textEntry || (character >= u'0' && character <= u'9');
    }

    void GalaxyRandomizerWindow::OnTextChanged(TextEntry* entry)
    {
        const int star = GetSelectedStar();
        if (entry != &starPlayerCountTextEntry.textEntry || star == -1)
        {
            return;
        }
        // At most two digits: no overflow to fear.
        int players = 0;
        for (const char16_t* c = entry->text.Get(); *c != 0; ++c)
        {
            players = players * 10 + int(*c - u'0');
        }
        editedScenario.randomizerParams.stars[star].maxPlayerCount = unsigned(std::min(players, MAX_STAR_PLAYERS));
        if (players > MAX_STAR_PLAYERS)
        {
            RefreshStarControls();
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
        if (list == &starList)
        {
            RefreshStarControls();
            return;
        }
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
        RebuildStarList();
    }

    bool GalaxyRandomizerWindow::IsWindowEnabled(const Window* window) const
    {
        // Neutral until S7: preview starts no game yet; its button stays disabled.
        if (window == &previewButton)
        {
            return false;
        }
        if ((window == &deleteScenarioButton || window == &copyScenarioButton || window == &renameScenarioButton ||
             window == &saveScenarioButton || window == &addStarButton) &&
            GetSelectedFileName() == nullptr)
        {
            return false;
        }
        // Both counts are shown drawn disabled.
        if ((window == &removeStarButton && GetSelectedStar() == -1) || window == &galaxyPlayerCount ||
            window == &galaxyPlanetCount)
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
        if (screenButton == &addStarButton && selected != nullptr)
        {
            editedScenario.randomizerParams.stars.Add(newStarTemplate);
            RebuildStarList();
            return;
        }
        if (screenButton == &removeStarButton)
        {
            const int star = GetSelectedStar();
            if (star != -1)
            {
                auto& stars = editedScenario.randomizerParams.stars;
                stars.Erase(stars.Begin() + star);
                RebuildStarList();
            }
            return;
        }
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
            RebuildStarList();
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
