#include "Support/TestSyncLog.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Platform/TextConversion.h"

namespace Kvar::Test
{
    void TestSyncLog::WriteSyncLog(const char16_t* line)
    {
        // As the game's log: a line is written only while the log is open.
        if (VerifyText(isOpen, u"syncLog != 0") && line != nullptr)
        {
            text += Platform::ToUtf8(line);
        }
    }
}
