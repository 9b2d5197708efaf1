#pragma once
// What every option page of one holder (the options screen, the escape
// menu) shares: the look of its check boxes and of its percentage scroll
// bars, and where each page's anchor window sits from the page's top-left.
// Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenScrollBarDef.h"

namespace Kvar
{
    class OptionsScreenSharedDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        ScreenCheckBoxDef screenCheckBoxDef;
        ScreenScrollBarDef screenScrollBarDef;
        Point anchorOffset;
    };
}
