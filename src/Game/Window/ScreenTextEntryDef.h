#pragma once
// The fonts every labelled text entry of an owner shares: the label's and
// the entry's. Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class ScreenTextEntryDef : public Archivable
    {
    public:
        ScreenTextEntryDef() = default;
        virtual ~ScreenTextEntryDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int labelFontId = -1;
        int textEntryFontId = -1;
    };
}
