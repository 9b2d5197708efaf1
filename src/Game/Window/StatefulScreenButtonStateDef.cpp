/*
 * Reads one button state from an archive and keeps the text as a string ID, which is looked up
 * again on every GetText call instead of being cached here.
 */
#include "Game/Window/StatefulScreenButtonStateDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    void StatefulScreenButtonStateDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"icon", icon);
        io.String(u"text", text);
    }

    void StatefulScreenButtonStateDef::Write(Archive&)
    {
        Verify(false);
    }

    const char16_t* StatefulScreenButtonStateDef::GetText() const
    {
        return WidgetPaint::GetString(text.Get());
    }
}
