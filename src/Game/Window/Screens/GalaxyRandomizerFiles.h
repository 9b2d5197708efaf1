#pragma once
// The random galaxy editor's files: the scenario files of the user's own
// location, created from a built-in template, copied, renamed, saved and
// deleted under names that can only name a file in that folder.
//
// New files are named "New-%d" from a counter that starts at 0 with the
// editor and only grows, skipping names in use; a copy of "A" is the first
// free "A-Copy-%d". A new name the player types must be a plain file name
// (IsPlainFileName) of at most MAX_NAME_LENGTH characters that no scenario
// has. A rename saves under the new name first and deletes the old file only
// once that save worked, so a failed save loses nothing. Saving swaps every
// planet group's counts whose minimum exceeds its maximum.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class GalaxyScenario;

    class GalaxyRandomizerFiles
    {
    public:
        static constexpr int MAX_NAME_LENGTH = 100;
        // How many names are tried before giving up (each try asks the disk).
        static constexpr int MAX_NAME_TRIES = 10000;

        using Name = FixedString<260>;

        // The template loaded from the built-in small location, made
        // browsable and saved under the next free "New-%d"; false when the
        // template does not load or the save fails (both reported).
        bool Create(const char16_t* templateName, Name& createdName);
        // The edited scenario, unsaved edits included, under the first free
        // copy name of the file; false when the save fails.
        static bool Copy(const char16_t* name, GalaxyScenario& edited, Name& copyName);
        static bool IsAcceptableNewName(const char16_t* name);
        static bool Rename(const char16_t* oldName, const char16_t* newName, GalaxyScenario& edited);
        static bool Save(const char16_t* name, GalaxyScenario& edited);
        static bool Delete(const char16_t* name);
        // Puts every planet group's minimum at or below its maximum.
        static void OrderPlanetCounts(GalaxyScenario& edited);

        // The number the next new name is tried with.
        int GetNewNameCounter() const { return m_NewNameCounter; }

    private:
        int m_NewNameCounter = 0;
    };
}
