/*
 * Makes a label its own text source: the constructor installs the object as its own callback, and
 * GetLabelText then answers with the string for the ID that Read stored.
 */
#include "Game/Window/FixedTextScreenLabel.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    FixedTextScreenLabel::FixedTextScreenLabel(const char16_t* windowName) : ScreenLabel(windowName, nullptr)
    {
        // Set in the body because the base is constructed first, with no callback.
        callback = this;
    }

    void FixedTextScreenLabel::Read(Archive& archive)
    {
        ScreenLabel::Read(archive);
        ArchiveReader io{archive};
        io.String(u"text", text);
    }

    const char16_t* FixedTextScreenLabel::GetLabelText(ScreenLabel* label)
    {
        VerifyText(label == this, u"label == this");
        return WidgetPaint::GetString(text.Get());
    }
}
