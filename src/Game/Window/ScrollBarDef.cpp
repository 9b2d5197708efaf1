/*
 * Fills the seven scroll bar brushes from an archive, one single-line key per brush, each key
 * spelled exactly like its field, so renaming a key here breaks the definitions that use it.
 */
#include "Game/Window/ScrollBarDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void ScrollBarDef::Read(Archive& archive)
    {
        archive.ReadSingleLine(u"backdrop", backdrop);
        archive.ReadSingleLine(u"thumb", thumb);
        archive.ReadSingleLine(u"thumbDragging", thumbDragging);
        archive.ReadSingleLine(u"thumbOverlay", thumbOverlay);
        archive.ReadSingleLine(u"thumbOverlayDragging", thumbOverlayDragging);
        archive.ReadSingleLine(u"beginArrow", beginArrow);
        archive.ReadSingleLine(u"endArrow", endArrow);
    }

    void ScrollBarDef::Write(Archive&)
    {
        Verify(false);
    }
}
