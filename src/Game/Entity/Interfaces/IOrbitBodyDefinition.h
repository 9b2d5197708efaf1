#pragma once
// The gravity well of a planet or star: where units move, where ships may
// jump, whether it is a wormhole, and how many star bases and space mines one
// player may place in it. The -1 radii are the part's own defaults; the
// planet and star records may construct it with others.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IOrbitBodyDefinition : public Archivable
    {
    public:
        IOrbitBodyDefinition() = default;
        virtual ~IOrbitBodyDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float moveAreaRadius = -1.0f;
        // Before research and buff multipliers.
        float hyperspaceExitRadius = -1.0f;
        bool isWormhole = false;
        unsigned int maxStarBaseCountPerPlayer = 0;
        unsigned int maxSpaceMineCountPerPlayer = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
