/*
 * Holds back the notice of new bounty while it gathers: each change restarts both timers and adds
 * to one sum, which is handed out once and then cleared.
 */
#include "Game/Player/Bounty.h"

#include "Engine/Archive/CheckSum.h"

namespace Kvar
{
    Bounty::Bounty()
    {
        notifyDelayTimer.StartAt(-NOTICE_WINDOW);
        notifyWindowTimer.StartAt(-NOTICE_WINDOW);
    }

    uint32_t Bounty::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const float amount : amountOnPlayers)
        {
            sum += CalculateCheckSum(amount);
        }
        return sum;
    }

    void Bounty::AddPendingIncrease(float amount)
    {
        notifyDelayTimer.Start();
        notifyWindowTimer.Start();
        hasPendingIncrease = true;
        pendingIncrease += amount;
    }

    bool Bounty::TakeIncreaseToAnnounce(float localPlayersBounty, bool isRaidAnnounced, float& increase)
    {
        if (!hasPendingIncrease || !(notifyDelayTimer.GetElapsedTime() > NOTICE_DELAY))
        {
            return false;
        }
        // A refusal here or below leaves the sum waiting for a later call. With 300 pending, a
        // local bounty of 300 blocks it and 299 does not.
        if (!(localPlayersBounty < pendingIncrease))
        {
            return false;
        }
        // Without a raid, an increase of 300 needs over 120 seconds with no further change, while
        // 2000 needs only the one-second delay.
        const bool windowPassed =
            notifyWindowTimer.GetElapsedTime() > NOTICE_WINDOW && pendingIncrease >= NOTICE_WINDOW_MIN_INCREASE;
        const bool isLarge = pendingIncrease >= NOTICE_AT_ONCE_INCREASE;
        const bool raid = isRaidAnnounced && pendingIncrease > 0.0f;
        if (!windowPassed && !isLarge && !raid)
        {
            return false;
        }
        increase = pendingIncrease;
        pendingIncrease = 0.0f;
        hasPendingIncrease = false;
        return true;
    }
}
