/*
 * Keeps one weight table per style and moves it to and from an archive. Read and Write share one
 * Transfer at both levels, so the keys and their order can't drift apart. The outer Transfer hands
 * each table to the inner one, and GetTable serves the lookups.
 */
#include "Game/Player/PlayerAISharedDef.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    // Zeros matter beyond tidiness: the Random table is never read, so these are its lasting
    // values.
    PlayerAISharedDef::StyleTable::StyleTable()
    {
        for (int& value : values)
        {
            value = 0;
        }
    }

    template <class IO>
    void PlayerAISharedDef::StyleTable::Transfer(IO& io)
    {
        for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
        {
            IntAsUnsigned(io, PlayerAIStyleEntry::NAMES[entry], values[entry]);
        }
    }

    void PlayerAISharedDef::StyleTable::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerAISharedDef::StyleTable::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlayerAISharedDef::Transfer(IO& io)
    {
        // Starts at Aggressive, one past Random, to leave the Random table out. The keys come from
        // the style names, as in table-Aggressive, so renaming a style changes its key.
        for (int style = PlayerAIStyle::Aggressive; style < PlayerAIStyle::EnumSize; ++style)
        {
            FixedString<64> key;
            String::Format(key, u"table-%s", PlayerAIStyle::NAMES[style]);
            io.Object(key.Get(), tables[style]);
        }
    }

    void PlayerAISharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerAISharedDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    const PlayerAISharedDef::StyleTable& PlayerAISharedDef::GetTable(int style) const
    {
        if (!VerifyText(style > PlayerAIStyle::Random && style < PlayerAIStyle::EnumSize,
                        u"style != PlayerAIStyle::Random"))
        {
            return tables[PlayerAIStyle::Random];
        }
        return tables[style];
    }
}
