/*
 * Reads and writes the squad types through one shared template, so the keys and their order cannot
 * differ between loading and saving.
 */
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <class IO>
    void ISquadOwnerDef::Transfer(IO& io)
    {
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
        {
            FixedString<64> nameKey;
            FixedString<64> costKey;
            // The slot number is part of the key: slot 2 uses "squadTypeEntityDef:2" and
            // "squadAntiMatterCost:2". Empty slots are transferred too.
            String::Format(nameKey, u"squadTypeEntityDef:%d", slot);
            String::Format(costKey, u"squadAntiMatterCost:%d", slot);
            io.SingleLine(nameKey.Get(), squadTypes[slot].squadTypeEntityDef);
            io.Float(costKey.Get(), squadTypes[slot].squadAntiMatterCost);
        }
    }

    void ISquadOwnerDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ISquadOwnerDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
