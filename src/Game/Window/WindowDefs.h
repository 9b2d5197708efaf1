#pragma once
// The registry of window definition files. Every window definition
// (WindowDef) is read from the file "<name>.window" in the "Window" data
// folder, where name is the definition name its owner registers it under.
// The registry keeps, per name, every definition registered under it (with
// its window, if any), so that a changed file can be read again into all of
// them while the game runs and their windows laid out anew.
//
// Register reads the definition at once; Unregister takes one registration
// back. A file entry exists exactly as long as something is registered under
// its name; entries keep their order of creation, so an entry's index moves
// down when an earlier entry goes (the watched-files callbacks key entries by
// index; a stale index reloads nothing). Names compare exactly, case
// included.
//
// The registry owns its entries, never the definitions or the windows: every
// owner unregisters before it goes, and the registry must be empty when it
// is destroyed. A file that cannot be found or opened leaves a definition as
// it was (its defaults, or what the last read gave it).
//
// Windows are laid out again through the installed WindowDefLayout; the
// registry itself never touches a window.
//
// src/Game/Window holds what the game's windows take their look from. A
// WindowDef is a read-only record (its Write is an assertion for every
// definition) read from "<name>.window" in the "Window" data folder;
// WindowDefs is a plain object (the game object will own one, tests make their
// own) that keeps per name the definitions registered under it and reads them
// at registration and on every reload. A name that would not fit its 256-unit
// entry is refused rather than cut, and a reload by a stale index does
// nothing. The registry never touches a window: it lays a window out again
// through the WindowDefLayout hook installed in it (the window toolkit's
// Window supplies it: the window's own area set again, then its parent-area-
// changed hook when it has a parent); Window is only forward-declared here.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Window;
    class WindowDef;
    class WindowDefLayout;

    class WindowDefs
    {
    public:
        // A name must fit here with its terminator; a longer one is refused.
        static constexpr int NAME_SIZE = 256;

        struct WindowDefRef
        {
            WindowDef* def = nullptr;
            // NULL for a definition that belongs to no single window.
            Window* window = nullptr;

            bool operator==(const WindowDefRef& other) const
            {
                return def == other.def && window == other.window;
            }
        };

        struct WindowDefFile
        {
            // The definition name: no folder, no extension.
            FixedString<NAME_SIZE> name;
            DynamicVector<WindowDefRef, 1> refs;

            // Removes the first registration of def (the others keep their
            // order); false when def is not registered here.
            bool RemoveRef(const WindowDef* def);
        };

        explicit WindowDefs(WindowDefLayout* layout = nullptr) : m_pLayout(layout) {}
        ~WindowDefs();
        WindowDefs(const WindowDefs&) = delete;
        WindowDefs& operator=(const WindowDefs&) = delete;

        void SetLayout(WindowDefLayout* layout) { m_pLayout = layout; }

        // Adds the registration under name and reads the definition from its
        // file. A NULL definition, and a name of NAME_SIZE characters or more
        // (which would have to be cut and would then name another file), are
        // reported and registered nowhere.
        void Register(WindowDef* def, Window* window, const char16_t* name);
        // Takes back the first registration of def; reports
        // "foundWindowDef" when there is none.
        void Unregister(const WindowDef* def);

        // Reads the file again into every definition registered under it, in
        // order of registration. An index outside the entries (a callback
        // registered before an earlier entry went) does nothing.
        void ReloadFile(int index);
        // The entry of that name (exact comparison), or -1.
        int FindFile(const char16_t* name) const;

        // The full path of "<name>.window" in the "Window" data folder; false
        // (the miss reported when asked) when it is not found.
        static bool GetDefFilePath(const char16_t* name, FixedString<260>& path, bool reportMiss = true);
        // GetDefFilePath for the entry at index; false for an index outside the entries.
        bool GetFilePath(int index, FixedString<260>& path, bool reportMiss = true) const;

        int GetFileCount() const { return files.Size(); }
        const WindowDefFile& GetFile(int index) const { return files[index]; }

    private:
        void LoadDef(const WindowDefFile& file, WindowDef* def, Window* window);

        DynamicVector<WindowDefFile, 1> files;
        WindowDefLayout* m_pLayout = nullptr;
    };
}
