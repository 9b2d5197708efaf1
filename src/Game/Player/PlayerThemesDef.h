#pragma once
// "PlayerThemesDef.playerThemesDef": the default theme group, the special
// group of the themes for entities without a known owner, and the indexes
// of the unowned and unknown themes in it. Read-only: nothing writes it.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class PlayerThemesDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        // Not supported: reported, nothing written.
        void Write(Archive& archive) override;

        FixedString<256> defaultPlayerThemeGroupName;
        FixedString<256> specialPlayerThemeGroupName;
        int unownedThemeIndex = 0;
        int unknownThemeIndex = 0;
    };
}
