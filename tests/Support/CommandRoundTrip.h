#pragma once
// The wire check of a game command class, one row per class: the command the
// factory makes for the id, filled with sample values, must
//   - write exactly its keys, in order (a list's item key once per item);
//   - take exactly its bit count in the bit stream;
//   - round-trip in the text and the binary form (ExpectArchiveRoundTrip's
//     checks) and in the bit stream (read into a fresh command of the
//     factory, written again: the same bytes, every bit read);
//   - fail its read when the stream is cut short by any whole byte, so a
//     cut message is dropped unexecuted.
//
//     const CommandWireRow rows[] = {
//         {CommandID::RenameEntity, FillRename, {u"EntityID", u"NewName"}, 32 + 8 + 3 * 32},
//     };
//     for (const CommandWireRow& row : rows) ExpectCommandWire(row);
//
// The command classes must be installed in the factory first. The check
// takes every report the cut reads make itself; any other report stays for
// the test's own capture.

#include "Game/Network/Command.h"

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    struct CommandWireRow
    {
        int commandID;
        // Sets the sample values; may be empty for a command of defaults.
        std::function<void(Command&)> fill;
        std::vector<std::u16string> keys;
        int bitCount;
    };

    void ExpectCommandWire(const CommandWireRow& row);

    // A row's fill for a command class, written against the class.
    template <class C>
    std::function<void(Command&)> FillAs(std::function<void(C&)> fill)
    {
        return [fill](Command& command) { fill(static_cast<C&>(command)); };
    }
}
