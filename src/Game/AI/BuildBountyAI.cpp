#include "Game/AI/BuildBountyAI.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void BuildBountyAI::Transfer(IO& io)
    {
        io.Bool(u"stateSkipped", m_StateSkipped);
        IntAsUnsigned(io, u"bidCount", m_BidCount);
    }

    void BuildBountyAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildBountyAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
