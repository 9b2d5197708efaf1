#include "Game/HUD/InfoCardDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void InfoCardDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        UnsignedIntField(io, u"minWidth", minWidth);
        archive.ReadIntPoint(u"offsetFromTopCenterWhenFullScreenDialogOpen", offsetFromTopCenterWhenFullScreenDialogOpen);
        archive.ReadIntPoint(u"offsetFromBottomBarBottomRight", offsetFromBottomBarBottomRight);
    }
}
