#pragma once
// What a test entity class gives the test world to save, load, checksum and
// write to the sync log. The world keeps every entity; those whose class
// also derives from this are saved with their state, the others with their
// ID and definition only. TestEntity is one; a later subsystem's test class
// joins by deriving from it.

#include <cstdint>

namespace Kvar
{
    class Archive;
}

namespace Kvar::Test
{
    class TestSavedState
    {
    public:
        virtual ~TestSavedState() = default;
        virtual void Save(Archive& archive) const = 0;
        virtual void Load(Archive& archive) = 0;
        virtual uint32_t GetCheckSum() const = 0;
        // The entity's sync-log lines, through the galaxy's check-sum system.
        virtual void WriteSyncLog() const {}
    };
}
