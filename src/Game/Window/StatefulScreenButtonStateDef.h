#pragma once
// The look of one state of a stateful button: its icon (a brush name) and
// its text (a string ID). Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class StatefulScreenButtonStateDef : public Archivable
    {
    public:
        StatefulScreenButtonStateDef() = default;
        virtual ~StatefulScreenButtonStateDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The string table's text; NULL for an empty ID.
        const char16_t* GetText() const;

        BrushRef icon;
        FixedString<256> text;
    };
}
