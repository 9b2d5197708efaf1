#pragma once
// A theme as players and setup slots hold it: a group name and an index,
// resolved to a brush of the game's theme system on use. The group index is
// cached; the cache is dropped by Read and whenever the system has loaded or
// unloaded since it was taken, and checked against the group count before
// use, so a reference never reaches past the groups. The brush belongs to
// the group.
//
// Saved: "themeIndex" (an unsigned int, the same four bytes: -1 comes back), then
// "groupName".

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Brush;

    class PlayerThemeRef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Another group and index: the reference resolves again on its next use.
        void Set(const char16_t* newGroupName, int newIndex);

        // NULL without a system, a group of that name, brushes of that type,
        // or with a negative index.
        Brush* GetTheme(int themeType);

        int themeIndex = -1;
        FixedString<256> groupName;

    private:
        template <class IO>
        void Transfer(IO& io);

        bool m_IsResolved = false;
        int m_CachedGroupIndex = -1;
        unsigned m_CachedGeneration = 0;
    };
}
