/*
 * Sorts a failed condition into an assertion or a refusal reported to the receiving system.
 */
#include "Game/Network/Command.h"

#include "Engine/Debug/Verify.h"
#include "Game/Network/CommandSystem.h"

namespace Kvar
{
    bool Command::IsActionable(bool condition, const char16_t* what) const
    {
        if (condition)
        {
            return true;
        }
        if (m_pReceiver == nullptr || m_Origin.kind == CommandOrigin::ThisMachine)
        {
            VerifyText(false, what);
            return false;
        }
        if (!m_WasRefused)
        {
            // Mutable, as this const check must remember its first refusal; later failures still
            // return false.
            m_WasRefused = true;
            m_pReceiver->ReportRefused(*this, what);
        }
        return false;
    }
}
