/*
 * Works out a linear per-level value and moves its two fields to or from an archive. Read and
 * Write differ only in the adapter they hand to the shared Transfer, which keeps labels and order
 * the same both ways.
 */
#include "Game/Entity/Support/ExperienceLevelFloatTable.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    float ExperienceLevelFloatTable::GetValueAtLevel(int iLevel) const
    {
        Verify(iLevel >= 0);
        VerifyText(iLevel < MAX_NUM_EXPERIENCE_LEVELS, u"iLevel < GameConstants::MAX_NUM_EXPERIENCE_LEVELS");
        // A start of 10 and an increase of 2 give 16 at level 3.
        return ValueIncreasePerLevel * static_cast<float>(iLevel) + StartValue;
    }

    template <class IO>
    void ExperienceLevelFloatTable::Transfer(IO& io)
    {
        io.Float(u"StartValue", StartValue);
        io.Float(u"ValueIncreasePerLevel", ValueIncreasePerLevel);
    }

    void ExperienceLevelFloatTable::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ExperienceLevelFloatTable::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
