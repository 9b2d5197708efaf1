#pragma once
// How many units and structures of each count type a player has now, has
// ever had counted, has lost and has destroyed of other players'.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/EntityCountType.h"

namespace Kvar
{
    class PlayerEntityCounts : public Archivable
    {
    public:
        static constexpr int TYPE_COUNT = EntityCountType::EnumSize;
        using PlayerEntityCountTypeArray = FixedArray<int, TYPE_COUNT>;
        enum Array
        {
            CURRENT,
            BUILT,
            LOST,
            KILLED,
            ARRAY_COUNT
        };

        PlayerEntityCounts();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Built and current + 1.
        void CountBuilt(int type);
        // Lost + 1, current - 1.
        void CountLost(int type);
        void CountKilled(int type);
        int Get(Array array, int type) const { return m_Counts[array][type]; }

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<PlayerEntityCountTypeArray, ARRAY_COUNT> m_Counts;
    };
}
