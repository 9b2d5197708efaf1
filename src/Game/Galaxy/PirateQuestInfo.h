#pragma once
// One normal player's standing with the pirates: whether a quest it paid for
// runs (or cools down), and the seconds of cooldown left.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class PirateQuestInfo : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool isDoingPirateQuest = false;
        float pirateQuestTime = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
