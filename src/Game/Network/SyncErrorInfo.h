#pragma once
// The first desynchronisation of a game: which two players' reports of one
// 100-tick slot differed and at which reported tick. The host fills it when
// it compares; every machine keeps it once the sync-error command executes,
// and a sync-error file holds it before the game state.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    struct SyncErrorInfo final : public Archivable
    {
        SyncErrorInfo() = default;
        SyncErrorInfo(bool detected, int playerA, int playerB, int reportedTick)
            : isDetected(detected), playerIndexA(playerA), playerIndexB(playerB), tick(reportedTick)
        {
        }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool operator==(const SyncErrorInfo& other) const
        {
            return isDetected == other.isDetected && playerIndexA == other.playerIndexA &&
                   playerIndexB == other.playerIndexB && tick == other.tick;
        }

        bool isDetected = false;
        // Stored through the unsigned operation, so -1 keeps its bits.
        int playerIndexA = -1;
        int playerIndexB = -1;
        int tick = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
