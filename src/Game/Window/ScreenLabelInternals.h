#pragma once
// Where a label sits relative to its parent and its font. Read only (Write
// reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"

namespace Kvar
{
    class ScreenLabelInternals : public Archivable
    {
    public:
        ScreenLabelInternals() = default;
        virtual ~ScreenLabelInternals() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Rectangle area;
        int fontId = -1;
    };
}
