#pragma once
// A line of text centred in an area, asked of its callback at every paint.
// Its place and font come from its definition (ScreenLabelInternals, or a
// record shared with other labels).

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenLabelInternals.h"

namespace Kvar
{
    class ScreenLabelCallback;

    class ScreenLabel : public Window, public Archivable
    {
    public:
        ScreenLabel(const char16_t* windowName, ScreenLabelCallback* labelCallback);
        ~ScreenLabel() override = default;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        ScreenLabelInternals& GetInternals() { return sharedInternals != nullptr ? *sharedInternals : internals; }

        ScreenLabelCallback* callback;
        bool usesDefinitionArea = true;
        ScreenLabelInternals internals;
        // Not owned.
        ScreenLabelInternals* sharedInternals = nullptr;
    };
}
