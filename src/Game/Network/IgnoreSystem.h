#pragma once
// The names of the players whose chat the user does not want to see, in the
// order they were added, matched ignoring letter case. One list serves the
// program (the game object's): the lobby's and the game's chat consult it,
// the chat entries' ignore command changes it.
//
// Every change rewrites "ignore.txt" in the "Setting" user folder whole (a
// text archive: "nameCount", then one "name" per name), or leaves it as it
// was when it cannot be written. Load reads it back at start-up with the
// same keys, its count bounded by what the file can hold, so ignored names
// survive a restart.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class IgnoreSystem
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"ignore.txt";

        // -1 when the name is not listed.
        int GetIgnoredNameIndex(const char16_t* name) const;
        bool IsIgnored(const char16_t* name) const { return GetIgnoredNameIndex(name) != -1; }
        // Callers ask IsIgnored first: a listed name is reported and listed twice.
        void AddIgnoredName(const char16_t* name);
        // An unlisted name is reported and nothing changes.
        void RemoveIgnoredName(const char16_t* name);
        int GetIgnoredNameCount() const { return m_IgnoredNames.Size(); }
        const char16_t* GetIgnoredName(int i) const { return m_IgnoredNames[i].Get(); }

        // False when the file could not be written (the old one stays).
        bool Save();
        // No file: an empty list, without a word. A file that fails to read
        // is reported by its archive, and the list keeps what the read gave.
        bool Load();
        // Forgets the names (the game's shut-down); the file stays.
        void Clear() { m_IgnoredNames.Clear(); }

    private:
        template <class IO>
        void Transfer(IO& io);

        DynamicVector<FixedString<256>, 1> m_IgnoredNames;
    };
}
