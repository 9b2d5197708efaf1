#pragma once
// A text list placed by its definition: "area" (relative to the parent),
// then "itemGap", the space added below every line. Its lines are in the
// list font, or the chat list font for a chat list; it has a scroll bar
// and a painted backdrop.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/TextList.h"

namespace Kvar
{
    class ScreenTextList : public TextList, public Archivable
    {
    public:
        struct ChatFont
        {
        };

        explicit ScreenTextList(const char16_t* windowName);
        ScreenTextList(const char16_t* windowName, ChatFont);
        ~ScreenTextList() override = default;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        void OnParentAreaChanged() override;

        Rectangle definitionArea;
        bool usesDefinitionArea = true;
    };
}
