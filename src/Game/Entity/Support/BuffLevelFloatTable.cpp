/*
 * Keeps one float per level, using a single key list for both directions of storage so that
 * reading and writing cannot drift apart in order.
 */
#include "Game/Entity/Support/BuffLevelFloatTable.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // Indexed by level. If LEVEL_COUNT grew without a key added here, the extra entry would be
        // a null pointer.
        constexpr const char16_t* LEVEL_KEYS[BuffLevelFloatTable::LEVEL_COUNT] = {u"Level:0", u"Level:1", u"Level:2"};
    }

    template <class IO>
    void BuffLevelFloatTable::Transfer(IO& io)
    {
        for (int level = 0; level < LEVEL_COUNT; ++level)
        {
            io.Float(LEVEL_KEYS[level], m_values[level]);
        }
    }

    void BuffLevelFloatTable::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffLevelFloatTable::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    float BuffLevelFloatTable::GetValue(int level) const
    {
        // Tested before the Verify, so the level of -1 that stands for no source gives 0 without a
        // report.
        if (level < 0)
        {
            return 0.0f;
        }
        if (!Verify(level < LEVEL_COUNT))
        {
            return 0.0f;
        }
        return m_values[level];
    }

    void BuffLevelFloatTable::SetAllLevels(float value)
    {
        for (int level = 0; level < LEVEL_COUNT; ++level)
        {
            m_values[level] = value;
        }
    }
}
