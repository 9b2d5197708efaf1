/*
 * Reads and writes a unit's targeting defaults through one shared template, run with a reader or a
 * writer, so loading and saving go through the same four fields under the same names in the same
 * order.
 */
#include "Game/Entity/Interfaces/IAttackerDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IAttackerDefinition::Transfer(IO& io)
    {
        io.Enum(u"defaultAutoAttackRange", defaultAutoAttackRange);
        io.Bool(u"defaultAutoAttackOn", defaultAutoAttackOn);
        io.Bool(u"prefersToFocusFire", prefersToFocusFire);
        io.Bool(u"usesFighterAttack", usesFighterAttack);
    }

    void IAttackerDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAttackerDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
