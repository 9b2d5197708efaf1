/*
 * Checks one command class per call by writing a filled command to a trace, to both file forms and
 * to a bit stream, and comparing each result with the row or with a second write. Every reading
 * side starts from a new command of the factory, so a field that is not read back shows up as a
 * difference. The last step repeats the bit stream read at every shorter length.
 */
#include "Support/CommandRoundTrip.h"

#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Network/CommandID.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Kvar::Test
{
    namespace
    {
        std::unique_ptr<Command> Make(int commandID)
        {
            return std::unique_ptr<Command>(CommandID::CreateCommand(commandID));
        }

        std::vector<uint8_t> BitsOf(BitStreamArchive& stream)
        {
            return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }
    }

    void ExpectCommandWire(const CommandWireRow& row)
    {
        SCOPED_TRACE(Narrow(CommandID::ToString(row.commandID)));
        std::unique_ptr<Command> original = Make(row.commandID);
        // Leaves only this function; a caller looping over rows goes on with the next one.
        ASSERT_NE(nullptr, original) << "the factory makes no command for the id";
        EXPECT_EQ(row.commandID, original->GetCommandID());
        if (row.fill)
        {
            row.fill(*original);
        }

        TraceArchive trace;
        original->Write(trace);
        std::vector<std::u16string> keys;
        // A compound field (a single line, an object) is one key, whatever it writes inside.
        int depth = 0;
        for (const TraceEntry& entry : trace.GetTrace())
        {
            // An end entry closes its compound and is never a key itself.
            if (entry.operation == u"EndSingleLine" || entry.operation == u"EndObject")
            {
                --depth;
                continue;
            }
            // The label is tested before the depth goes up, so a compound's own label is kept and
            // its contents are not. Object "A", a field "B" inside it, EndObject, then a field "C"
            // give the keys A and C.
            if (depth == 0)
            {
                keys.push_back(entry.label);
            }
            if (entry.operation == u"SingleLine" || entry.operation == u"Object")
            {
                ++depth;
            }
        }
        EXPECT_EQ(row.keys, keys);

        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            std::unique_ptr<Command> fresh = Make(row.commandID);
            std::unique_ptr<Command> again = Make(row.commandID);
            ExpectArchiveRoundTripPass(*original, *fresh, *again, u"command", form, false);
        }
        std::unique_ptr<Command> traced = Make(row.commandID);
        ExpectSameTrace(*original, *traced);

        BitStreamArchive stream;
        original->Write(stream);
        EXPECT_FALSE(stream.HasWriteFailed());
        // Whole bytes plus the bits begun in the next one: 136 bits are byte position 17 and bit
        // index 0.
        EXPECT_EQ(row.bitCount, stream.GetCurrentPos() * 8 + stream.GetBitIndex());
        const std::vector<uint8_t> bytes = BitsOf(stream);

        BitStreamArchive input(int(bytes.size()), bytes.data());
        std::unique_ptr<Command> received = Make(row.commandID);
        received->Read(input);
        EXPECT_FALSE(input.HasReadFailed());
        // The bytes are whole, so up to 7 bits of padding may remain. With 5 left this gives 0 and
        // passes; with 8 or more it gives the count and fails.
        EXPECT_EQ(0, input.GetBitsRemaining() >= 8 ? input.GetBitsRemaining() : 0) << "bytes left unread";
        BitStreamArchive rewritten;
        received->Write(rewritten);
        EXPECT_EQ(bytes, BitsOf(rewritten)) << "the command read from the bit stream writes other bits";

        // A message of 17 bytes is tried at the lengths 0 to 16, so losing just the last byte must
        // already fail the read.
        for (size_t size = 0; size < bytes.size(); ++size)
        {
            ReportCapture cutReports;
            BitStreamArchive cut(int(size), bytes.data());
            std::unique_ptr<Command> partial = Make(row.commandID);
            partial->Read(cut);
            EXPECT_TRUE(cut.HasReadFailed()) << "a message cut to " << size << " bytes reads whole";
            // The receiver says it; what another machine sent is never a fault here.
            for (const CapturedReport& report : cutReports.TakeAll())
            {
                EXPECT_FALSE(report.isError) << "a message cut to " << size << " bytes: " << Narrow(report.text);
            }
        }
    }
}
