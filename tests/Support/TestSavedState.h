#pragma once
// What a test entity class gives the galaxy to save, load, checksum and
// write to the sync log, as the game's classes do: its IArchive and
// ICheckSum in one, which the class answers for with
// KVAR_TEST_SAVED_STATE_ACCESSORS. TestEntity is one; a later subsystem's
// test class joins by deriving from it.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"

// In the class's public part.
#define KVAR_TEST_SAVED_STATE_ACCESSORS KVAR_ENTITY_ACCESSORS(IArchive) KVAR_ENTITY_ACCESSORS(ICheckSum)

namespace Kvar::Test
{
    class TestSavedState : public IArchive, public ICheckSum
    {
    public:
        // No sync-log line unless the class writes one.
        void WriteCheckSumText() const override {}
    };
}
