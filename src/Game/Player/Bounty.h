#pragma once
// The bounty one player has put on each normal player, and the notice of the
// bounty others put on this player. Only the amounts are stored; the pending
// changes, the notice timers and what waits to be announced start afresh
// after a load and stay out of the checksum.
//
// The notice timers measure real time: a notice is a message to the local
// user, never part of the simulation. Both start as if the last increase
// were 120 seconds before the clock's origin, so the first increase of a
// game is timed from its own moment.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Time/Timer.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Bounty : public Archivable
    {
    public:
        static constexpr float NOTICE_DELAY = 1.0f;
        static constexpr float NOTICE_WINDOW = 120.0f;
        static constexpr float NOTICE_WINDOW_MIN_INCREASE = 250.0f;
        static constexpr float NOTICE_AT_ONCE_INCREASE = 2000.0f;

        Bounty();

        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }
        uint32_t GetCheckSum() const;

        // Bounty was put on (or, negative, taken off) this player: the
        // timers restart and the amount waits for its notice.
        void AddPendingIncrease(float amount);
        // Whether the increase waiting is announced now, given the local
        // player's own bounty on this player (an increase it made alone is
        // not news to it) and whether a pirate raid is being announced.
        // When it is, increase takes it and nothing waits any more.
        bool TakeIncreaseToAnnounce(float localPlayersBounty, bool isRaidAnnounced, float& increase);

        FloatPerNormalPlayerArray amountOnPlayers;
        FixedArray<UISimulationValue<float>, MAX_NORMAL_PLAYERS> pendingChanges;
        Timer<0> notifyDelayTimer;
        Timer<0> notifyWindowTimer;
        float pendingIncrease = 0.0f;
        bool hasPendingIncrease = false;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"amountOnPlayers", amountOnPlayers);
        }
    };
}
