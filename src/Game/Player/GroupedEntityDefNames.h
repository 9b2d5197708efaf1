#pragma once
// A short group of definition names (a build page, a role group): "count",
// then that many "entityDefName" lines. A file group with more names than
// the group holds keeps the first ones, reports the rest and reads past
// them, so the keys after it are read from their own place.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    template <int N>
    class GroupedEntityDefNames : public FixedVector<EntityDefName, N>, public Archivable
    {
    public:
        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Counted(u"count", u"entityDefName", static_cast<FixedVector<EntityDefName, N>&>(*this));
        }
    };
}
