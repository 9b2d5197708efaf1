#pragma once
// The stages of one star base upgrade, in the order they are bought. At
// least one is expected (reported when none is read); at most MAX_STAGES are
// kept, more in a file are reported and dropped and the keys after them
// still read in step.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"

namespace Kvar
{
    class IStarBaseUpgradeDef : public Archivable
    {
    public:
        IStarBaseUpgradeDef() = default;
        virtual ~IStarBaseUpgradeDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int MAX_STAGES = 10;

        FixedVector<StarBaseUpgradeStageDef, MAX_STAGES> stages;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
