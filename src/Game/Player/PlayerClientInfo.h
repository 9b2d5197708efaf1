#pragma once
// How far one player's machine has got in a networked game, as the host
// sends it to every machine: lagging and migrating flags, the average tick
// update time, the latency, the last tick it simulated and its user-action
// count. Never saved with the game; the commands carry it.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class PlayerClientInfo : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool isLagging = false;
        bool isMigrating = false;
        float averageTickUpdateTime = 0.0f;
        float latency = 0.0f;
        int lastKnownTick = -1;
        float userActionCount = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
