/*
 * Saves and loads one setup slot and formats it for the debug lines. Read and Write wrap the
 * archive in a reader or a writer and pass it to the same Transfer, so one list of keys serves
 * both directions. Integers that go through the two helpers travel as unsigned temporaries.
 */
#include "Game/Player/PlayerSetupSlot.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // A number stored as an unsigned int whose value, when the archive
        // leaves it unread, is -1 rather than what the slot held before.
        template <class IO>
        void NumberFromMinusOne(IO& io, const char16_t* key, int& value)
        {
            // Writing -1 stores 4294967295, which the cast below turns back into -1 on reading.
            unsigned int stored = IO::IS_READING ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
            io.UnsignedInt(key, stored);
            if constexpr (IO::IS_READING)
            {
                value = static_cast<int>(stored);
            }
        }

        // Starts from the current value, so a number left unread keeps it: a fresh slot's colour
        // stays 0, where its status would become -1.
        template <class IO>
        void Number(IO& io, const char16_t* key, int& value)
        {
            unsigned int stored = static_cast<unsigned int>(value);
            io.UnsignedInt(key, stored);
            if constexpr (IO::IS_READING)
            {
                value = static_cast<int>(stored);
            }
        }
    }

    // A field missing from this list is not saved, and reading leaves it as it was.
    template <class IO>
    void PlayerSetupSlot::Transfer(IO& io)
    {
        io.Bool(u"canBeAvailable", canBeAvailable);
        NumberFromMinusOne(io, u"status", status);
        NumberFromMinusOne(io, u"defaultAvailableStatus", defaultAvailableStatus);
        io.Int(u"networkPlayerID", networkPlayerID);
        io.String(u"name", name);
        io.SingleLine(u"actualRace", actualRace);
        io.SingleLine(u"raceIfNotRandom", raceIfNotRandom);
        io.Bool(u"isRaceRandom", isRaceRandom);
        io.Bool(u"isReadyToStart", isReadyToStart);
        Number(io, u"colorIndex", colorIndex);
        Number(io, u"themeIndex", themeIndex);
        Number(io, u"pictureIndex", pictureIndex);
        Number(io, u"teamIndex", teamIndex);
        NumberFromMinusOne(io, u"aiDifficulty", aiDifficulty);
        NumberFromMinusOne(io, u"aiStyle", aiStyle);
    }

    void PlayerSetupSlot::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerSetupSlot::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    FixedString<256> PlayerSetupSlot::GetDebugText() const
    {
        FixedString<256> text;
        const char16_t* statusText = PlayerSetupSlotStatusToString(status);
        // The status text can be null, which %s must not receive, so an empty text takes its
        // place.
        String::Format(text, u"%s Status:%s PlayerId:%d", name.Get(), statusText != nullptr ? statusText : u"",
                       networkPlayerID);
        return text;
    }
}
