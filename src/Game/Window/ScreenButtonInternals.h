#pragma once
// The look of one screen button: where it sits relative to its parent, its
// font, where its icon and text start, and the brushes under and over it.
// Read only (Write reports "false"). A record shared by several buttons
// (the tab buttons) is read without "area": each of them is placed by its
// owner.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class ScreenButtonInternals : public Archivable
    {
    public:
        ScreenButtonInternals() = default;
        explicit ScreenButtonInternals(bool readsAreaValue) : readsArea(readsAreaValue) {}
        virtual ~ScreenButtonInternals() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool readsArea = true;
        Rectangle area;
        int fontId = -1;
        int iconOffsetFromLeft = 0;
        int textOffsetFromLeft = 0;
        BrushRef underlay;
        BrushRef overlay;
    };
}
