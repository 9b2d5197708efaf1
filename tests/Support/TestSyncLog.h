#pragma once
// A sync log kept in memory: open unless the test closes it, every line
// written appended to text (UTF-8) as it came.

#include "Game/Network/CheckSumSystem.h"

#include <string>

namespace Kvar::Test
{
    class TestSyncLog final : public CheckSumSystem
    {
    public:
        bool IsSyncLogOpen() const override { return isOpen; }
        void WriteSyncLog(const char16_t* line) override;
        bool IsWritingSyncErrorFile() const override { return isWritingSyncErrorFile; }

        bool isOpen = true;
        bool isWritingSyncErrorFile = false;
        std::string text;
    };
}
