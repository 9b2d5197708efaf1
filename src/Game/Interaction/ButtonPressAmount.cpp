/*
 * Loads and saves the two press amounts through the one Transfer template, instantiated with a
 * reader or a writer, so both directions use the same keys and order.
 */
#include "Game/Interaction/ButtonPressAmount.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void ButtonPressAmount::Transfer(IO& io)
    {
        io.Float(u"smallAmount", m_SmallAmount);
        io.Float(u"largeAmount", m_LargeAmount);
    }

    void ButtonPressAmount::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ButtonPressAmount::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
