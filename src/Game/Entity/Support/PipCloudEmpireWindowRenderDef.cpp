#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // Read and write differ on purpose: the record is read-only, so there is
    // no key list to share.
    void PipCloudEmpireWindowRenderDef::Read(Archive& archive)
    {
        archive.ReadIntPoint(u"pipRootOffset", pipRootOffset);
        archive.ReadIntVector2(u"pipSize", pipSize);
        archive.ReadUnsignedInt(u"pipSpacing", pipSpacing);
        archive.ReadIntVector2(u"borderSize", borderSize);
        archive.ReadUnsignedInt(u"minHPips", minHPips);
        archive.ReadUnsignedInt(u"maxVPips", maxVPips);
        archive.ReadSingleLine(u"cloudBackdropCursorOver", cloudBackdropCursorOver);
        archive.ReadSingleLine(u"cloudBackdropSelected", cloudBackdropSelected);
    }

    void PipCloudEmpireWindowRenderDef::Write(Archive&)
    {
        Verify(false);
    }
}
