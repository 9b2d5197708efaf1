/*
 * Reads the pressed shift and disabled text colour that ScreenButton::Paint uses for its buttons.
 */
#include "Game/Window/ScreenButtonDef.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void ScreenButtonDef::Read(Archive& archive)
    {
        archive.ReadIntPoint(u"offsetWhenPressed", offsetWhenPressed);
        archive.ReadColor(u"textColorWhenDisabled", textColorWhenDisabled);
    }
}
