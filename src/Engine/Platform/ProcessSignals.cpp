/*
 * Changes two process-wide signal dispositions, so one call covers every thread.
 */
#include "Engine/Platform/ProcessSignals.h"

#include <csignal>

namespace Kvar::Platform
{
    void IgnoreWriteFailureSignals()
    {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
    }
}
