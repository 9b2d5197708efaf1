#pragma once
// A label with one text from its definition: "text" (a string ID) after the
// label's own keys, shown through the string table.

#include "Engine/String/FixedString.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"

namespace Kvar
{
    class FixedTextScreenLabel : public ScreenLabel, public ScreenLabelCallback
    {
    public:
        explicit FixedTextScreenLabel(const char16_t* windowName);
        ~FixedTextScreenLabel() override = default;

        void Read(Archive& archive) override;

        const char16_t* GetLabelText(ScreenLabel* label) override;

        FixedString<256> text;
    };
}
