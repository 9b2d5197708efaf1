#include "Game/Render/Effect/ExplosionEffectDefGroup.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // An alternative holds at least its two times and its count: a count
    // that the rest of the input cannot hold is refused before the list of
    // these large records is made.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<ExplosionEffectDef> = 12;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<ExplosionEffectDef> = 4;

    void ExplosionEffectDefGroup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"groupName", groupName);
        io.Counted(u"explosionEffectDefCount", u"explosionEffectDef", defs);
    }

    void ExplosionEffectDefGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.String(u"groupName", groupName);
        io.Counted(u"explosionEffectDefCount", u"explosionEffectDef", defs);
    }
}
