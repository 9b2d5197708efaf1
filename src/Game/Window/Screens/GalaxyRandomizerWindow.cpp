/*
 * Edits one scenario in memory and moves it between the user's files, the controls and a preview
 * game. Selecting a file row loads it into editedScenario; the lists, bars and entries show that
 * copy and write changes straight back to it, and edits reach the disk only through copy, rename,
 * save and preview. Refreshing runs downward, from the stars to the rings of the selected star to
 * the planet groups of the selected ring. A selected row doubles as an array index, so a list must
 * be rebuilt after its array changes. m_IsRefreshing marks bars being set from the scenario.
 */
#include "Game/Window/Screens/GalaxyRandomizerWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

#include <algorithm>
#include <initializer_list>

namespace Kvar
{
    namespace
    {
        constexpr int EDITED_LOCATION = GalaxyScenarioFileLocation::UserGenerated;
        constexpr int MAX_STAR_PLAYER_DIGITS = 2;
        constexpr int MAX_PLANET_COUNT_DIGITS = 2;
        constexpr unsigned MAX_PLANET_MIN_COUNT = 99;
        constexpr unsigned MAX_PLANET_MAX_COUNT = 999;
        // The ring bars' lowest step: a ring never starts at the star itself.
        constexpr int MIN_RING_PERCENT = 10;

        // The fraction as a bar's whole step (truncated, as the bar shows it).
        int ToPercent(float fraction) { return int(fraction * 100.0f); }
        // Turns a whole step back into a fraction, so 25 becomes 0.25. A loaded 0.255 shows as 25
        // and is kept as 0.25 once the bar reports its position.
        float FromPercent(int position) { return float(position) / 100.0f; }

        // The text of a digits-only entry as a number; a few digits cannot overflow.
        unsigned ReadDigits(const TextEntry& entry)
        {
            // No character is checked here, because the entries let in digits alone. The text "42"
            // runs through 0, 4 and 42, and an empty text gives 0.
            unsigned value = 0;
            for (const char16_t* c = entry.text.Get(); *c != 0; ++c)
            {
                value = value * 10 + unsigned(*c - u'0');
            }
            return value;
        }

        // Replaces the entry's text with the number and puts both the caret and the selection's
        // anchor after the last digit, so typing goes on at the end with nothing selected. The
        // buffer of 16 has room for the ten digits of 4294967295 and the terminator.
        void ShowNumber(ScreenTextEntry& entry, unsigned value)
        {
            FixedString<16> text;
            String::Format(text, u"%u", value);
            entry.textEntry.SetText(text.Get());
            entry.textEntry.caret = entry.textEntry.anchor = String::GetLength(entry.textEntry.text.Get());
        }

        // The string-table text of the planet design of that name; "unknown" as for stars.
        const char16_t* ShownPlanetDesignName(const GalaxyScenario& scenario, const char16_t* designName)
        {
            // A scenario without a definition has nothing to look names up in, so it ends at the
            // same fallback as a design the definition lacks. Callers can therefore show the
            // result without a null test for either case.
            if (scenario.def != nullptr)
            {
                for (const auto& type : scenario.def->planetTypes)
                {
                    if (String::IsEqual(type.designName.Get(), designName))
                    {
                        return g_StringSystem.GetString(type.designStringId.Get());
                    }
                }
            }
            return u"unknown";
        }

        // Rows are rebuilt keeping the selected index while it is still a row.
        void SelectKept(ScreenTextList& list, int remembered)
        {
            // The caller reads the remembered index before clearing the list. If row 2 of three is
            // removed, index 2 is no longer below the count of 2 and row 0 is selected; if row 1
            // is removed, index 1 stays and now means the row that moved up. An index of -1 also
            // ends at row 0, and an empty list is left without a selection.
            if (list.GetItemCount() > 0)
            {
                list.ClearSelection();
                list.SetItemSelected(remembered >= 0 && remembered < list.GetItemCount() ? remembered : 0, true);
            }
        }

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

    }

    // ---- the rename dialog

    GalaxyRandomizerWindow::RenameFileDialogWindow::RenameFileDialogWindow(GalaxyRandomizerWindow& owner)
        : FixedTitleDialogWindow(u"GalaxyRandomizerRenameFileDialog", BothButtons)
        , textEntry(u"textEntry", &textEntryDef, GalaxyRandomizerFiles::MAX_NAME_LENGTH)
        , m_Owner(owner)
    {
        // The entry has the length limit that IsAcceptableNewName applies and is marked as taking
        // file names. Whether the name is still free is not the entry's concern; that is asked
        // when the accept button's state is needed.
        textEntry.textEntry.isFileNameOnly = true;
        AddChild(&textEntry);
    }

    // The entry is a member of this dialog, so it has to leave the list of children before it is
    // destroyed.
    GalaxyRandomizerWindow::RenameFileDialogWindow::~RenameFileDialogWindow() { RemoveChild(&textEntry); }

    void GalaxyRandomizerWindow::RenameFileDialogWindow::Read(Archive& archive)
    {
        // The dialog's common fields come first in the definition, then the look of the entry,
        // then the entry itself.
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"textEntry", textEntry);
    }

    bool GalaxyRandomizerWindow::RenameFileDialogWindow::GetIsAcceptButtonEnabled()
    {
        // Each call can ask the disk whether the name is taken. The dialog opens with the selected
        // file's own name, which exists, so accepting stays disabled until the player changes the
        // text.
        return GalaxyRandomizerFiles::IsAcceptableNewName(textEntry.textEntry.text.Get());
    }

    bool GalaxyRandomizerWindow::RenameFileDialogWindow::OnAccept()
    {
        // The name is tested again at the moment of accepting, so an accept that arrives with an
        // unusable name starts no rename and answers false.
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
        // Works on a copy of the definition's area, which stays relative and can be used again at
        // the next change of size. With the content's corner at (200, 150), an entry defined at
        // (10, 20) is placed at (210, 170).
        Rectangle placed = textEntry.definitionArea;
        placed.Offset(content.GetTopLeft());
        // The area set next is already the final one, so the entry must not take its place from
        // the relative definition area again.
        textEntry.usesDefinitionArea = false;
        textEntry.SetArea(placed);
    }

    // ---- the design chooser

    GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& owner)
        : FixedTitleDialogWindow(u"GalaxyRandomizerEntityTypeDialog", BothButtons)
        , m_Owner(owner)
    {
        AddChild(&typeList);
    }

    GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::~SelectEntityTypeDialogWindow() { RemoveChild(&typeList); }

    void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"typeList", typeList);
    }

    bool GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::GetIsAcceptButtonEnabled()
    {
        // An accept without a row would give ApplyChosenType no design to use.
        return typeList.GetFirstSelected() >= 0;
    }

    bool GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnAccept()
    {
        const int row = typeList.GetFirstSelected();
        if (row < 0)
        {
            return false;
        }
        // The row is passed on as it is: OpenTypeDialog adds one row for each design in the
        // definition's order, so the row number is also the design's index.
        m_Owner.ApplyChosenType(row);
        return true;
    }

    void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnParentAreaChanged()
    {
        DialogWindow::OnParentAreaChanged();
        // The list's area is relative to the content area of the box.
        const Rectangle content = MapRefArea(contentRefArea);
        Rectangle placed = typeList.area;
        placed.Offset(content.GetTopLeft());
        typeList.SetArea(placed);
    }

    // Fills the dialog with the designs of one kind, 0 for stars and anything else for planets,
    // marks the row of the design in use and opens it. The kind is kept in the dialog because
    // ApplyChosenType needs it later to know which array the row belongs to and what to change.
    void GalaxyRandomizerWindow::OpenTypeDialog(int kind)
    {
        typeDialog.kind = kind;
        typeDialog.typeList.Clear();
        const char16_t* current = nullptr;
        if (kind == 0)
        {
            const int star = GetSelectedStar();
            current = star != -1 ? editedScenario.randomizerParams.stars[star].type.Get() : nullptr;
        }
        else if (const GalaxyScenarioRandomizer::PlanetGroup* group = SelectedPlanetGroup())
        {
            // A group may list several planet types, but the editor shows and changes the first
            // one only. A group without names leaves this null, the same as having no group
            // selected.
            current = group->planetTypeNames.Size() > 0 ? group->planetTypeNames[0].Get() : nullptr;
        }
        // With no star or group selected, or a group without a type name, there is nothing to
        // replace, so the dialog stays closed.
        if (current == nullptr)
        {
            return;
        }
        // The design in use is turned into its shown text, since the rows below are compared by
        // text and not by design name.
        const char16_t* shown = kind == 0 ? ShownStarDesignName(editedScenario, current)
                                          : ShownPlanetDesignName(editedScenario, current);
        if (editedScenario.def != nullptr)
        {
            const auto& types = kind == 0 ? editedScenario.def->starTypes : editedScenario.def->planetTypes;
            for (const auto& type : types)
            {
                // Every design gets a row, even one whose text repeats another's. Skipping or
                // sorting rows here would make ApplyChosenType pick the wrong design.
                typeDialog.typeList.AddItem(TextListItem(g_StringSystem.GetString(type.designStringId.Get()), -1));
                if (String::IsEqual(typeDialog.typeList.GetItem(typeDialog.typeList.GetItemCount() - 1).text.Get(),
                                    shown))
                {
                    typeDialog.typeList.SetItemSelected(typeDialog.typeList.GetItemCount() - 1, true);
                }
            }
        }
        typeDialog.Open();
    }

    // Writes the design of the chosen row into the selected star or planet group. The target is
    // looked up now and not remembered from the opening of the dialog, so the star, ring and group
    // selections decide what changes.
    void GalaxyRandomizerWindow::ApplyChosenType(int row)
    {
        if (editedScenario.def == nullptr)
        {
            return;
        }
        const auto& types = typeDialog.kind == 0 ? editedScenario.def->starTypes : editedScenario.def->planetTypes;
        // The row came from a list filled earlier, so it is checked against the definition as it
        // is now before it is used as an index.
        if (row < 0 || row >= types.Size())
        {
            return;
        }
        const auto& design = types[row].designName;
        if (typeDialog.kind == 0)
        {
            const int star = GetSelectedStar();
            if (star != -1)
            {
                editedScenario.randomizerParams.stars[star].type = design;
                // The star's row shows its design, so the list is rebuilt; the same index stays
                // selected because the number of stars has not changed.
                RebuildStarList();
            }
            return;
        }
        GalaxyScenarioRandomizer::PlanetGroup* group = SelectedPlanetGroup();
        // The first name is overwritten and not added, so a group without names is reported and
        // left alone. Any further names in the group keep their values.
        if (group != nullptr && VerifyText(group->planetTypeNames.Size() > 0, u"planetGroup.planetTypeNames.GetSize() > 0"))
        {
            group->planetTypeNames[0] = design;
            RebuildPlanetList();
        }
    }

    // ---- the editor

    void GalaxyRandomizerWindow::Def::Read(Archive& archive)
    {
        // The tab's icon and text stand first in the definition whether or not the editor sits in
        // a tab. With a page they are read into it by its base class's Read, named explicitly;
        // without one they are read into locals and dropped, so that the fields after them are
        // still read from the right place.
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
        // From here on each field fills a member of the editor directly. The order of the calls is
        // the order of the definition, so a new field belongs at the same place in both.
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
        io.Object(u"galaxyScaleScrollBarDef", m_Window.galaxyScaleScrollBarDef);
        io.Object(u"galaxyScaleScrollBar", m_Window.galaxyScaleScrollBar);
        io.Object(u"galaxyPlayerCountLabel", m_Window.galaxyPlayerCountLabel);
        io.Object(u"galaxyPlanetCountLabel", m_Window.galaxyPlanetCountLabel);
        io.Object(u"galaxyPlayerCount", m_Window.galaxyPlayerCount);
        io.Object(u"galaxyPlanetCount", m_Window.galaxyPlanetCount);
        io.Object(u"starListLabel", m_Window.starListLabel);
        io.Object(u"starList", m_Window.starList);
        io.Object(u"addStarButton", m_Window.addStarButton);
        io.Object(u"removeStarButton", m_Window.removeStarButton);
        io.Object(u"selectStarTypeButton", m_Window.selectStarTypeButton);
        io.Object(u"starPlayerCountTextEntry", m_Window.starPlayerCountTextEntry);
        io.Object(u"starRadiusScrollBar", m_Window.starRadiusScrollBar);
        io.Object(u"starConnectionsRangeScrollBar", m_Window.starConnectionsRangeScrollBar);
        io.Object(u"starConnectionsChanceScrollBar", m_Window.starConnectionsChanceScrollBar);
        io.Object(u"ringListLabel", m_Window.ringListLabel);
        io.Object(u"ringList", m_Window.ringList);
        io.Object(u"addRingButton", m_Window.addRingButton);
        io.Object(u"removeRingButton", m_Window.removeRingButton);
        io.Object(u"ringMinRangeScrollBar", m_Window.ringMinRangeScrollBar);
        io.Object(u"ringMaxRangeScrollBar", m_Window.ringMaxRangeScrollBar);
        io.Object(u"militiaColonizationPercScrollBar", m_Window.militiaColonizationPercScrollBar);
        io.Object(u"planetListLabel", m_Window.planetListLabel);
        io.Object(u"planetList", m_Window.planetList);
        io.Object(u"addPlanetButton", m_Window.addPlanetButton);
        io.Object(u"removePlanetButton", m_Window.removePlanetButton);
        io.Object(u"selectPlanetTypeButton", m_Window.selectPlanetTypeButton);
        io.Object(u"planetMinCountTextEntry", m_Window.planetMinCountTextEntry);
        io.Object(u"planetMaxCountTextEntry", m_Window.planetMaxCountTextEntry);
        UnsignedIntField(io, u"minGalaxyScale", m_Window.minGalaxyScale);
        UnsignedIntField(io, u"maxGalaxyScale", m_Window.maxGalaxyScale);
        UnsignedIntField(io, u"minStarRadius", m_Window.minStarRadius);
        UnsignedIntField(io, u"maxStarRadius", m_Window.maxStarRadius);
        io.String(u"starListItemStringId", m_Window.starListItemStringId);
        io.String(u"ringListItemStringId", m_Window.ringListItemStringId);
        io.String(u"newScenarioTemplateName", m_Window.newScenarioTemplateName);
        io.Object(u"newStarTemplate", m_Window.newStarTemplate);
        io.Object(u"newRingTemplate", m_Window.newRingTemplate);
        io.Object(u"newPlanetTemplate", m_Window.newPlanetTemplate);
    }

    GalaxyRandomizerWindow::GalaxyRandomizerWindow()
        : Window(u"GalaxyRandomizerWindow")
        , starPlayerCountTextEntry(u"starPlayerCountTextEntry", &textEntryDef, MAX_STAR_PLAYER_DIGITS)
        , planetMinCountTextEntry(u"planetMinCountTextEntry", &textEntryDef, MAX_PLANET_COUNT_DIGITS)
        , planetMaxCountTextEntry(u"planetMaxCountTextEntry", &textEntryDef, MAX_PLANET_COUNT_DIGITS)
    {
        // All four lists report to this window, and OnTextListSelectionChanged tells them apart by
        // address. The lists, entries and bars keep a pointer to this window, so it has to stay
        // where it was built.
        for (ScreenTextList* list : {&fileList, &starList, &ringList, &planetList})
        {
            list->callback = this;
        }
        for (ScreenTextEntry* entry : {&starPlayerCountTextEntry, &planetMinCountTextEntry, &planetMaxCountTextEntry})
        {
            // ReadDigits relies on these entries holding nothing but digits. The callback is this
            // window too, so IsCharacterAllowed and OnTextChanged answer for all three.
            entry->textEntry.isDigitsOnly = true;
            entry->textEntry.callback = this;
        }
        for (ScreenScrollBar* bar : {&galaxyScaleScrollBar, &starRadiusScrollBar, &starConnectionsRangeScrollBar,
                                     &starConnectionsChanceScrollBar, &ringMinRangeScrollBar, &ringMaxRangeScrollBar,
                                     &militiaColonizationPercScrollBar})
        {
            bar->callback = this;
        }
        // The children come from the same list that the destructor uses, so whatever is added here
        // is also removed there.
        for (Window* child : Children())
        {
            AddChild(child);
        }
    }

    GalaxyRandomizerWindow::~GalaxyRandomizerWindow()
    {
        // The children are members and are destroyed right after this body, so none may still be
        // attached by then.
        for (Window* child : Children())
        {
            RemoveChild(child);
        }
    }

    // Lists the child windows for the constructor and the destructor, the two dialogs included.
    // The size must be changed together with the list: one pointer too many does not compile, but
    // one too few leaves a null pointer at the end that would be passed to AddChild.
    std::array<Window*, 38> GalaxyRandomizerWindow::Children()
    {
        return {&fileListLabel,
                &fileList,
                &previewButton,
                &createScenarioButton,
                &deleteScenarioButton,
                &copyScenarioButton,
                &renameScenarioButton,
                &saveScenarioButton,
                &galaxyScaleScrollBar,
                &galaxyPlayerCountLabel,
                &galaxyPlanetCountLabel,
                &galaxyPlayerCount,
                &galaxyPlanetCount,
                &starListLabel,
                &starList,
                &addStarButton,
                &removeStarButton,
                &selectStarTypeButton,
                &starPlayerCountTextEntry,
                &starRadiusScrollBar,
                &starConnectionsRangeScrollBar,
                &starConnectionsChanceScrollBar,
                &ringListLabel,
                &ringList,
                &addRingButton,
                &removeRingButton,
                &ringMinRangeScrollBar,
                &ringMaxRangeScrollBar,
                &militiaColonizationPercScrollBar,
                &planetListLabel,
                &planetList,
                &addPlanetButton,
                &removePlanetButton,
                &selectPlanetTypeButton,
                &planetMinCountTextEntry,
                &planetMaxCountTextEntry,
                &renameDialog,
                &typeDialog};
    }

    // Adds up the players and the range of planets that the parameters allow. Suppose two stars
    // allow 2 and 3 players, and the one extra group gives each player 1 to 2 planets. Each player
    // then counts 2 to 3 planets, which makes 5 players and 10 to 15 planets; a ring group of 3 to
    // 5 raises that to 13 to 20.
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
            // The star's highest player count is used for both ends of the planet range, so the
            // lower end also assumes that every player place is filled.
            const int players = int(star.maxPlayerCount);
            counts.players += players;
            counts.minPlanets += players * perPlayerMin;
            counts.maxPlanets += players * perPlayerMax;
            for (const auto& ring : star.rings)
            {
                for (const auto& group : ring.planetGroups)
                {
                    // Ring planets are counted once for the star, however many players it has.
                    counts.minPlanets += int(group.minCount);
                    counts.maxPlanets += int(group.maxCount);
                }
            }
        }
        return counts;
    }

    // Answers for the two count labels with text made from the edited scenario at the time of
    // asking, so the labels follow every edit without a refresh. The text lives in members because
    // the returned pointer must outlast the call, and each label has its own so that one does not
    // overwrite the other. Any other label is reported and gets null.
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

    // The row is the star's index, because RebuildStarList adds one row for each star in order.
    // The check against the array covers the time when the scenario has just been replaced and the
    // list still has the old rows: row 4 of a list is no star once a scenario with two stars is
    // loaded. Callers need to test for -1 only.
    int GalaxyRandomizerWindow::GetSelectedStar() const
    {
        const int row = starList.GetFirstSelected();
        return row >= 0 && row < editedScenario.randomizerParams.stars.Size() ? row : -1;
    }

    void GalaxyRandomizerWindow::RebuildStarList()
    {
        // Read before the rows go, since clearing the list loses the selection.
        const int remembered = starList.GetFirstSelected();
        starList.Clear();
        for (const auto& star : editedScenario.randomizerParams.stars)
        {
            starList.AddItem(TextListItem(ShownStarDesignName(editedScenario, star.type.Get()), -1));
        }
        SelectKept(starList, remembered);
        // Called outright and not left to the selection's callback, so the controls are also
        // brought up to date when the list is empty and nothing gets selected.
        RefreshStarControls();
    }

    // Brings every control in line with the edited scenario, as needed after a load, a delete or a
    // new file list. The stars come first, and their rebuild carries on down to the rings and the
    // planet groups.
    void GalaxyRandomizerWindow::RefreshAllControls()
    {
        RebuildStarList();
        const bool wasRefreshing = m_IsRefreshing;
        m_IsRefreshing = true;
        // Setting the range makes the bar report its position, which OnScrollBarPositionChanged
        // stores as the new scale. Showing a scenario can thus change it: a scale with a fraction,
        // or one outside the limits, is cut to what the bar can hold.
        galaxyScaleScrollBar.SetRange(minGalaxyScale, maxGalaxyScale, int(editedScenario.metersPerGalaxyUnit));
        m_IsRefreshing = wasRefreshing;
        // A scenario that does not use the random generator has nothing to edit here, so these
        // controls are hidden. The file list and the create and delete buttons are not among them
        // and stay as they are.
        const bool isRandom = editedScenario.useRandomGenerator;
        for (Window* window : std::initializer_list<Window*>{
                 &starListLabel, &starList, &addStarButton, &removeStarButton, &galaxyScaleScrollBar, &galaxyPlayerCount,
                 &galaxyPlanetCount, &galaxyPlayerCountLabel, &galaxyPlanetCountLabel, &copyScenarioButton,
                 &renameScenarioButton, &previewButton, &saveScenarioButton})
        {
            window->isVisible = isRandom;
        }
    }

    // Shows the values of the selected star and then moves on to its rings. It is run both when
    // another star is selected and after the star list is rebuilt, so it has to cope with no star
    // being selected.
    void GalaxyRandomizerWindow::RefreshStarControls()
    {
        const int star = GetSelectedStar();
        if (star != -1)
        {
            auto& params = editedScenario.randomizerParams.stars[star];
            ShowNumber(starPlayerCountTextEntry, params.maxPlayerCount);
            // The bars' steps are whole units and percents: the position a
            // bar settles on is reported back and stored, cut to the step
            // and into the range.
            const bool wasRefreshing = m_IsRefreshing;
            m_IsRefreshing = true;
            starRadiusScrollBar.SetRange(minStarRadius, maxStarRadius, int(params.radius));
            starConnectionsRangeScrollBar.SetRange(0, 100, ToPercent(params.connectionStarRadiusRange));
            starConnectionsChanceScrollBar.SetRange(0, 100, ToPercent(params.connectionChance));
            // The earlier value is put back instead of false, so a refresh that runs inside
            // another one does not end the outer one's protection early.
            m_IsRefreshing = wasRefreshing;
        }
        // Runs even without a star, because that is what empties the ring list and hides the ring
        // and planet controls further down.
        RebuildRingList();
        for (Window* window : std::initializer_list<Window*>{
                 &selectStarTypeButton, &starPlayerCountTextEntry, &starRadiusScrollBar, &starConnectionsRangeScrollBar,
                 &starConnectionsChanceScrollBar, &ringListLabel, &ringList, &addRingButton, &removeRingButton})
        {
            window->isVisible = star != -1;
        }
    }

    // The ring list holds the rings of the selected star, so a ring row means nothing without one.
    // The star is tested first, which keeps -1 from being used as an index.
    int GalaxyRandomizerWindow::GetSelectedRing() const
    {
        const int star = GetSelectedStar();
        const int row = ringList.GetFirstSelected();
        return star != -1 && row >= 0 && row < editedScenario.randomizerParams.stars[star].rings.Size() ? row : -1;
    }

    // A ring other than -1 implies a valid star, so testing the ring is enough before both are
    // used as indices.
    int GalaxyRandomizerWindow::GetSelectedPlanetGroup() const
    {
        const int star = GetSelectedStar();
        const int ring = GetSelectedRing();
        const int row = planetList.GetFirstSelected();
        return ring != -1 && row >= 0 &&
                       row < editedScenario.randomizerParams.stars[star].rings[ring].planetGroups.Size()
                   ? row
                   : -1;
    }

    // Gives direct access to the selected ring, or null when there is none. The pointer leads into
    // the arrays of the edited scenario, so fetch it again after a star or ring is added or
    // removed and after a load.
    GalaxyScenarioRandomizer::StarRingParams* GalaxyRandomizerWindow::SelectedRing()
    {
        const int ring = GetSelectedRing();
        return ring != -1 ? &editedScenario.randomizerParams.stars[GetSelectedStar()].rings[ring] : nullptr;
    }

    // A valid group implies a valid ring, so the result of SelectedRing needs no null test here.
    // The pointer has the same limits as a ring's and also goes stale when the ring's groups are
    // added to or removed from.
    GalaxyScenarioRandomizer::PlanetGroup* GalaxyRandomizerWindow::SelectedPlanetGroup()
    {
        const int group = GetSelectedPlanetGroup();
        return group != -1 ? &SelectedRing()->planetGroups[group] : nullptr;
    }

    // Fills the list with the rings of the selected star. The remembered row belongs to the star
    // shown before, so going from ring 2 of one star to a star with four rings selects ring 2
    // there, while a star with two rings starts at ring 0.
    void GalaxyRandomizerWindow::RebuildRingList()
    {
        const int remembered = ringList.GetFirstSelected();
        ringList.Clear();
        const int star = GetSelectedStar();
        if (star != -1)
        {
            const int count = editedScenario.randomizerParams.stars[star].rings.Size();
            for (int ring = 0; ring < count; ++ring)
            {
                // Rings have no name of their own, so the row's text is built from the index:
                // three rings are numbered 0, 1 and 2.
                FixedString<256> row;
                // The table's text is a format of one integer, checked as it is used.
                String::Format(row, g_StringSystem.GetString(ringListItemStringId.Get()), ring);
                ringList.AddItem(TextListItem(row.Get(), -1));
            }
        }
        SelectKept(ringList, remembered);
        RefreshRingControls();
    }

    // Shows the selected ring's range and militia share, then moves on to its planet groups. While
    // the flag is set, each bar's report is stored but neither end of the range pushes the other.
    // Without it, a ring loaded as 0.8 to 0.3 would be altered at the first bar, before the second
    // had been set.
    void GalaxyRandomizerWindow::RefreshRingControls()
    {
        GalaxyScenarioRandomizer::StarRingParams* ring = SelectedRing();
        if (ring != nullptr)
        {
            const bool wasRefreshing = m_IsRefreshing;
            m_IsRefreshing = true;
            ringMinRangeScrollBar.SetRange(MIN_RING_PERCENT, 100, ToPercent(ring->starRadiusRange.minPercentage));
            ringMaxRangeScrollBar.SetRange(MIN_RING_PERCENT, 100, ToPercent(ring->starRadiusRange.maxPercentage));
            militiaColonizationPercScrollBar.SetRange(0, 100, ToPercent(ring->militiaColonizationPerc));
            m_IsRefreshing = wasRefreshing;
            // A range loaded upside down is put right as it is shown.
            if (ring->starRadiusRange.maxPercentage < ring->starRadiusRange.minPercentage)
            {
                // The lower end wins. A ring loaded as 0.8 to 0.3 has its bars set to 80 and 30,
                // then its upper end becomes 0.8 and the second bar is moved to 80 as well.
                ring->starRadiusRange.maxPercentage = ring->starRadiusRange.minPercentage;
                ringMaxRangeScrollBar.SetRange(MIN_RING_PERCENT, 100, ToPercent(ring->starRadiusRange.maxPercentage));
            }
        }
        RebuildPlanetList();
        for (Window* window : std::initializer_list<Window*>{&ringMinRangeScrollBar, &ringMaxRangeScrollBar,
                                                             &militiaColonizationPercScrollBar, &planetListLabel,
                                                             &planetList, &addPlanetButton, &removePlanetButton})
        {
            window->isVisible = ring != nullptr;
        }
    }

    // Fills the list with the planet groups of the selected ring, or leaves it empty without one.
    // As with rings, the remembered row may come from another ring and is kept if this one has as
    // many groups.
    void GalaxyRandomizerWindow::RebuildPlanetList()
    {
        const int remembered = planetList.GetFirstSelected();
        planetList.Clear();
        if (const GalaxyScenarioRandomizer::StarRingParams* ring = SelectedRing())
        {
            // Every group has its row, so a row index is a group index.
            for (const auto& group : ring->planetGroups)
            {
                // Only the first type name stands for the group, the same one the design chooser
                // replaces. A group without names still gets a row, so the rows after it keep
                // matching their groups.
                const char16_t* shown = group.planetTypeNames.Size() > 0
                                            ? ShownPlanetDesignName(editedScenario, group.planetTypeNames[0].Get())
                                            : u"unknown";
                planetList.AddItem(TextListItem(shown, -1));
            }
        }
        SelectKept(planetList, remembered);
        RefreshPlanetControls();
    }

    // Ends the chain of refreshes. Without a group the entries keep their old text, but they are
    // hidden with the type button, so a count from another group is not seen.
    void GalaxyRandomizerWindow::RefreshPlanetControls()
    {
        const GalaxyScenarioRandomizer::PlanetGroup* group = SelectedPlanetGroup();
        if (group != nullptr)
        {
            ShowNumber(planetMinCountTextEntry, group->minCount);
            ShowNumber(planetMaxCountTextEntry, group->maxCount);
        }
        selectPlanetTypeButton.isVisible = group != nullptr;
        planetMinCountTextEntry.isVisible = group != nullptr;
        planetMaxCountTextEntry.isVisible = group != nullptr;
    }

    // Stores a bar's position in the edited scenario, whether the player moved it or a refresh set
    // it. The bar is recognised by its address. A star bar passes on to the ring part too, where
    // it matches no branch.
    void GalaxyRandomizerWindow::OnScrollBarPositionChanged(ScreenScrollBar* scrollBar)
    {
        const int position = scrollBar->scrollBar.position;
        if (scrollBar == &galaxyScaleScrollBar)
        {
            // The scale belongs to the whole galaxy, so it is stored before any star or ring is
            // looked for.
            editedScenario.metersPerGalaxyUnit = float(position);
            return;
        }
        const int star = GetSelectedStar();
        if (star != -1)
        {
            auto& params = editedScenario.randomizerParams.stars[star];
            if (scrollBar == &starRadiusScrollBar)
            {
                params.radius = float(position);
            }
            else if (scrollBar == &starConnectionsRangeScrollBar)
            {
                params.connectionStarRadiusRange = FromPercent(position);
            }
            else if (scrollBar == &starConnectionsChanceScrollBar)
            {
                params.connectionChance = FromPercent(position);
            }
        }
        // Null without a star as well, so the ring bars do nothing unless both a star and a ring
        // are selected.
        GalaxyScenarioRandomizer::StarRingParams* ring = SelectedRing();
        if (ring == nullptr)
        {
            return;
        }
        auto& range = ring->starRadiusRange;
        if (scrollBar == &militiaColonizationPercScrollBar)
        {
            ring->militiaColonizationPerc = FromPercent(position);
        }
        else if (scrollBar == &ringMinRangeScrollBar)
        {
            range.minPercentage = FromPercent(position);
            // The other end follows a moved one; while the controls are
            // set from the scenario the refresh itself puts them in order.
            if (range.minPercentage > range.maxPercentage && !m_IsRefreshing)
            {
                // Dragging the lower end of a range of 30 to 40 up to 55 makes the upper end 55
                // too. The refresh then moves the other bar, and since it sets the flag, the
                // reports it causes do not come back into this branch.
                range.maxPercentage = range.minPercentage;
                RefreshRingControls();
            }
        }
        else if (scrollBar == &ringMaxRangeScrollBar)
        {
            range.maxPercentage = FromPercent(position);
            if (range.maxPercentage < range.minPercentage && !m_IsRefreshing)
            {
                // The mirror case: pulling the upper end of 30 to 40 down to 20 takes the lower
                // end along to 20. Equal ends are allowed and push nothing.
                range.minPercentage = range.maxPercentage;
                RefreshRingControls();
            }
        }
    }

    // ReadDigits subtracts the character zero from whatever it finds, so anything let through here
    // besides the ten digits would give a wrong number.
    bool GalaxyRandomizerWindow::IsCharacterAllowed(TextEntry*, char16_t character)
    {
        // The window's three entries are numbers.
        return character >= u'0' && character <= u'9';
    }

    // Stores a typed number in the selected star or planet group with every change of the text,
    // not just at the end of typing. Emptying an entry therefore stores 0 until a digit is typed.
    // Without a selected star or group the text has no owner and is ignored.
    void GalaxyRandomizerWindow::OnTextChanged(TextEntry* entry)
    {
        if (entry == &starPlayerCountTextEntry.textEntry)
        {
            const int star = GetSelectedStar();
            if (star == -1)
            {
                return;
            }
            const unsigned players = ReadDigits(*entry);
            editedScenario.randomizerParams.stars[star].maxPlayerCount = std::min(players, unsigned(MAX_STAR_PLAYERS));
            // The stored count is already limited above; this makes the entry show the limit too,
            // so the screen and the scenario agree. Should setting the text be reported as a
            // change, it reads as the limit itself and does not come back in here.
            if (players > unsigned(MAX_STAR_PLAYERS))
            {
                ShowNumber(starPlayerCountTextEntry, unsigned(MAX_STAR_PLAYERS));
            }
            return;
        }
        GalaxyScenarioRandomizer::PlanetGroup* group = SelectedPlanetGroup();
        if (group == nullptr)
        {
            return;
        }
        if (entry == &planetMinCountTextEntry.textEntry)
        {
            // The lower count may exceed the upper one while the player is typing. Saving settles
            // it by swapping, so 5 and 3 are stored as 3 and 5.
            group->minCount = std::min(ReadDigits(*entry), MAX_PLANET_MIN_COUNT);
        }
        else if (entry == &planetMaxCountTextEntry.textEntry)
        {
            group->maxCount = std::min(ReadDigits(*entry), MAX_PLANET_MAX_COUNT);
        }
    }

    // The editor is read through its separate def object, which fills the window's members, while
    // each dialog reads itself and so is passed twice. All three are members, so UnregisterDefs
    // has to be called while the editor still exists.
    void GalaxyRandomizerWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&def, this, u"GalaxyRandomizer");
        defs.Register(&renameDialog, &renameDialog, u"GalaxyRandomizerRenameFileDialog");
        defs.Register(&typeDialog, &typeDialog, u"GalaxyRandomizerEntityTypeDialog");
    }

    void GalaxyRandomizerWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&typeDialog);
        defs.Unregister(&renameDialog);
        defs.Unregister(&def);
    }

    // The editor covers its parent completely, and without a parent it gets an empty area.
    void GalaxyRandomizerWindow::OnParentAreaChanged() { SetArea(parent != nullptr ? parent->area : Rectangle()); }

    // The name of the selected row, or null. The pointer leads into the list's own item, so
    // callers that go on to rebuild the list copy the name first.
    const char16_t* GalaxyRandomizerWindow::GetSelectedFileName() const
    {
        const int row = fileList.GetFirstSelected();
        return row >= 0 && row < fileList.GetItemCount() ? fileList.GetItem(row).text.Get() : nullptr;
    }

    // Selects the first row with that name. If there is none, the selection is left as it was, so
    // calling it for a file that is no longer listed does no harm.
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

    // Lists the user's scenario files again and selects the same file as before. The selection is
    // kept by name and not by row, since files added or removed can move it to another row. A file
    // that is gone leaves no selection made here. The loaded scenario is not read again, so
    // unsaved edits survive the refresh.
    void GalaxyRandomizerWindow::RefreshFileList()
    {
        GalaxyRandomizerFiles::Name selected;
        if (const char16_t* name = GetSelectedFileName())
        {
            // A copy is needed because the name belongs to a row that is about to be cleared.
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
        RefreshAllControls();
    }

    // Passes a change of selection to the refresh of the level below it: a star shows its rings, a
    // ring its groups, a group its counts. A change in the file list loads another scenario, which
    // replaces the edited one together with any edits not yet saved.
    void GalaxyRandomizerWindow::OnTextListSelectionChanged(TextList* list)
    {
        if (list == &starList)
        {
            RefreshStarControls();
            return;
        }
        if (list == &ringList)
        {
            RefreshRingControls();
            return;
        }
        if (list == &planetList)
        {
            RefreshPlanetControls();
            return;
        }
        const char16_t* name = list == &fileList ? GetSelectedFileName() : nullptr;
        // The file loaded already keeps its unsaved edits.
        if (name == nullptr || String::Compare(name, currentFileName.Get()) == 0)
        {
            return;
        }
        currentFileName = name;
        // Loaded into a local, so what a failed load has read so far never gets into the edited
        // scenario.
        GalaxyScenario loaded;
        if (GalaxyScenarioFileSystem::LoadScenario(name, EDITED_LOCATION, loaded))
        {
            editedScenario = loaded;
        }
        RefreshAllControls();
    }

    // Decides which controls can be used at the moment, computed from the selections at each call,
    // so no refresh has to switch buttons on or off. The buttons that add a ring or a planet are
    // absent because they are hidden without a star or a ring. What passes the tests here is left
    // to the base class.
    bool GalaxyRandomizerWindow::IsWindowEnabled(const Window* window) const
    {
        // A preview needs a scenario that uses the random generator and a setup that can start the
        // game; Preview tests both again.
        if (window == &previewButton && (!editedScenario.useRandomGenerator || previewSetup == nullptr))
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
        if ((window == &removeStarButton && GetSelectedStar() == -1) ||
            (window == &removeRingButton && GetSelectedRing() == -1) ||
            (window == &removePlanetButton && GetSelectedPlanetGroup() == -1) || window == &galaxyPlayerCount ||
            window == &galaxyPlanetCount)
        {
            return false;
        }
        return Window::IsWindowEnabled(window);
    }

    // Called by the dialog with the name the player typed. The edited scenario is what gets saved
    // under the new name, so unsaved edits are written along with the rename.
    void GalaxyRandomizerWindow::Rename(const char16_t* newName)
    {
        const char16_t* selected = GetSelectedFileName();
        if (selected == nullptr)
        {
            return;
        }
        // The old name lives in a row that RefreshFileList clears, and the new one in the dialog's
        // entry, so both are copied before anything else happens.
        const GalaxyRandomizerFiles::Name oldName(selected);
        const GalaxyRandomizerFiles::Name name(newName);
        if (GalaxyRandomizerFiles::Rename(oldName.Get(), name.Get(), editedScenario))
        {
            // Set before the list is refreshed, so that selecting the renamed row counts as the
            // file already loaded and does not read it again.
            currentFileName = name;
        }
        RefreshFileList();
        // The refresh looks for the old name, which is gone after a rename, so the new one has to
        // be selected here.
        SelectByName(name.Get());
    }

    // Carries out the pressed button's action. The star, ring, planet, type and preview buttons
    // return early; the chain at the end handles the files, where creating is the one action that
    // needs no selected file.
    void GalaxyRandomizerWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        const char16_t* selected = GetSelectedFileName();
        // Copied at once, because the actions below may rebuild the list that owns the text.
        const GalaxyRandomizerFiles::Name selectedName(selected != nullptr ? selected : u"");
        if (screenButton == &addStarButton && selected != nullptr)
        {
            // The new star is a copy of the definition's template and goes to the end. The
            // selected star stays selected, unless there was none, in which case the rebuild
            // selects the first.
            editedScenario.randomizerParams.stars.Add(newStarTemplate);
            RebuildStarList();
            return;
        }
        if (screenButton == &addRingButton || screenButton == &addPlanetButton || screenButton == &removeRingButton ||
            screenButton == &removePlanetButton)
        {
            EditRingsAndPlanets(screenButton);
            return;
        }
        if (screenButton == &removeStarButton)
        {
            const int star = GetSelectedStar();
            if (star != -1)
            {
                auto& stars = editedScenario.randomizerParams.stars;
                // Removing the star takes its rings and planet groups with it. The index is still
                // right at this point because the list has not been touched since it was read.
                stars.Erase(stars.Begin() + star);
                RebuildStarList();
            }
            return;
        }
        if (screenButton == &selectStarTypeButton || screenButton == &selectPlanetTypeButton)
        {
            OpenTypeDialog(screenButton == &selectStarTypeButton ? 0 : 1);
            return;
        }
        if (screenButton == &previewButton)
        {
            Preview();
            return;
        }
        if (screenButton == &createScenarioButton)
        {
            GalaxyRandomizerFiles::Name created;
            files.Create(newScenarioTemplateName.Get(), created);
            // The list is read again whether or not the file was created, and the file selected
            // before stays selected.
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
            RefreshAllControls();
            RefreshFileList();
        }
        else if (screenButton == &copyScenarioButton)
        {
            GalaxyRandomizerFiles::Name copy;
            // The copy receives the edits as they are now, while the original file on disk stays
            // as last saved. Selecting the copy's row afterwards makes it the file that later
            // edits belong to.
            if (GalaxyRandomizerFiles::Copy(selectedName.Get(), editedScenario, copy))
            {
                RefreshFileList();
                SelectByName(copy.Get());
            }
        }
        else if (screenButton == &renameScenarioButton)
        {
            // Starts from the present name, so the player can change part of it instead of typing
            // it all.
            renameDialog.textEntry.textEntry.SetText(selectedName.Get());
            renameDialog.Open();
        }
        else if (screenButton == &saveScenarioButton)
        {
            GalaxyRandomizerFiles::Save(selectedName.Get(), editedScenario);
        }
    }

    // Adds or removes a ring of the selected star or a planet group of the selected ring, then
    // rebuilds the list that changed and with it everything below. The ring pointer is fetched
    // before any change and is not used again after the array that holds it has been altered.
    void GalaxyRandomizerWindow::EditRingsAndPlanets(ScreenButton* screenButton)
    {
        const int star = GetSelectedStar();
        GalaxyScenarioRandomizer::StarRingParams* ring = SelectedRing();
        if (screenButton == &addRingButton)
        {
            // The add button is hidden without a star, so arriving here without one is reported
            // and not passed over quietly.
            if (VerifyText(star != -1, u"selectedStarIndex != -1"))
            {
                editedScenario.randomizerParams.stars[star].rings.Add(newRingTemplate);
                RebuildRingList();
            }
        }
        else if (screenButton == &removeRingButton)
        {
            if (ring != nullptr)
            {
                auto& rings = editedScenario.randomizerParams.stars[star].rings;
                rings.Erase(rings.Begin() + GetSelectedRing());
                RebuildRingList();
            }
        }
        else if (screenButton == &addPlanetButton)
        {
            // As with rings, the button is hidden while no ring is selected, and a press without
            // one is reported.
            if (VerifyText(ring != nullptr, u"selectedRingIndex != -1"))
            {
                ring->planetGroups.Add(newPlanetTemplate);
                RebuildPlanetList();
            }
        }
        else if (screenButton == &removePlanetButton)
        {
            const int group = GetSelectedPlanetGroup();
            if (group != -1)
            {
                // A valid group is found only within a valid ring, so the ring pointer is not null
                // here.
                ring->planetGroups.Erase(ring->planetGroups.Begin() + group);
                RebuildPlanetList();
            }
        }
    }

    // Starts a game with the edited scenario, unsaved edits included. It does nothing without a
    // setup to start it or when the scenario does not use the random generator.
    void GalaxyRandomizerWindow::Preview()
    {
        if (previewSetup == nullptr || !editedScenario.useRandomGenerator)
        {
            return;
        }
        // Saving comes before the scenario is copied into the setup, because Save also puts the
        // planet counts in order: a group with 5 and 3 goes into both the file and the preview as
        // 3 and 5. Without a selected file there is no name to save under, and that step is left
        // out.
        if (const char16_t* selected = GetSelectedFileName())
        {
            const GalaxyRandomizerFiles::Name name(selected);
            GalaxyRandomizerFiles::Save(name.Get(), editedScenario);
        }
        GalaxySetup galaxy;
        galaxy.isPreview = true;
        galaxy.useRandomScenario = true;
        // The scenario travels inside the setup, so the preview shows what is in memory and does
        // not depend on the save above having worked.
        galaxy.randomScenario = editedScenario;
        PlayerSetup players;
        // The local player enters the preview under their own name and with the theme, picture and
        // colour from the settings.
        players.SetUpRandomizerPreview(previewSetup->GetPanelServices().GetLocalPlayerName(),
                                       g_Settings.GetInt(Settings::Index::PlayerThemeIndex),
                                       g_Settings.GetInt(Settings::Index::PlayerPictureIndex),
                                       g_Settings.GetInt(Settings::Index::PlayerColorIndex));
        previewSetup->SetupAndStartGame(galaxy, players);
    }
}
