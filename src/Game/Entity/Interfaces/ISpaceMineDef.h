#pragma once
// A space mine: how long it waits before it acts, the surface distances at
// which it takes up and gives up a target, its name, and what scuttling it
// refunds and takes.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class ISpaceMineDef : public Archivable
    {
    public:
        ISpaceMineDef() = default;
        virtual ~ISpaceMineDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Seconds.
        float spawnActivationDelay = 0.0f;
        float targetStartFollowRange = 0.0f;
        float targetMaxFollowRange = 0.0f;
        FixedString<256> nameStringID;
        Price scuttleValue;
        // Seconds.
        float baseScuttleTime = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
