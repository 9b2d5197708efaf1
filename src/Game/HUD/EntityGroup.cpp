#include "Game/HUD/EntityGroup.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

#include <algorithm>

namespace Kvar
{
    template <class IO>
    void EntityGroup::Transfer(IO& io)
    {
        io.Counted(u"entityGroupItemCount", u"entityGroupItem", m_Items);
    }

    void EntityGroup::Read(Archive& archive)
    {
        m_HasOverflowed = false;
        ArchiveReader io{archive};
        Transfer(io);
    }

    void EntityGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void EntityGroup::Clear()
    {
        m_Items.Clear();
        m_HasOverflowed = false;
    }

    void EntityGroup::SortByPlayer()
    {
        std::stable_sort(m_Items.begin(), m_Items.end(),
                         [](const EntityGroupItem& a, const EntityGroupItem& b) { return a.playerIndex < b.playerIndex; });
    }
}
