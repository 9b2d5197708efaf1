#pragma once
// The saved (or recorded) games of one save type in a single-selection text
// list, newest first. The window remembers per save type the file last
// selected there and selects it again when that type is shown again (the
// newest file when it is gone). A save type outside 0 to 7 (-1 before the
// first refresh) shows an empty list and remembers nothing.
//
// The definition gives the window's area relative to its parent and the
// gap between lines; the list fills the window. Write is an assertion: the
// definition is only read.
//
// The periphery windows reach later subsystems through narrow faces:
// FileNameListWindow lists a save type's files through SavedGames (a type
// outside 0 to 7 shows nothing and remembers nothing), UIMappingList builds
// its rows from UserInputCatalog, and WindowInfoCards shows cards through the
// installed DetailedInfoCardDisplay (none in the tool); tests/Support stands
// in for each.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class FileNameListWindowCallback;
    class GalaxySetup;
    class SavedGames;

    class FileNameListWindow : public Window, public Archivable
    {
    public:
        static constexpr int SAVE_TYPE_COUNT = 8;
        static constexpr int FILE_NAME_SIZE = 256;
        // FontID ListItem.
        static constexpr int LIST_FONT_INDEX = 1;

        FileNameListWindow(const char16_t* windowName, SavedGames& savedGames);
        ~FileNameListWindow() override;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Refresh(int saveType, bool selectFirst);
        bool IsFileNameSelected() const;
        // "" after an assertion when nothing is selected.
        const char16_t* GetSelectedFileName() const;
        // Leaves setup untouched after an assertion when nothing is selected.
        void MakeLoadGameSetup(GalaxySetup& setup);

        void OnAreaChanged() override;
        void OnParentAreaChanged() override;
        void OnChildChanged(Window* child) override;

        TextList list;
        int location = -1;
        FileNameListWindowCallback* callback = nullptr;
        FixedArray<FixedString<FILE_NAME_SIZE>, SAVE_TYPE_COUNT> lastSelectedFileName;
        bool usesDefinitionArea = false;
        Rectangle definitionArea;

    private:
        static bool IsSaveType(int saveType) { return saveType >= 0 && saveType < SAVE_TYPE_COUNT; }

        SavedGames& m_SavedGames;
    };
}
