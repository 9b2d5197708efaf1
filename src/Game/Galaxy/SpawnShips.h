#pragma once
// A group of ships made at once for one player: required ships with a count
// range and weighted random ships, at most five of each. Records only: the
// spawning itself runs in the galaxy.
//
// A required entry is written with the keys it reads ("type", "minCount",
// "maxCount"), so a converted file keeps its ships.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class SpawnShipsRequiredEntity : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityDefName type;
        unsigned int minCount = 0;
        unsigned int maxCount = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class SpawnShipsRandomEntity : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityDefName type;
        unsigned int weight = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class SpawnShips : public Archivable
    {
    public:
        static constexpr int MAX_ENTRIES = 5;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedVector<SpawnShipsRequiredEntity, MAX_ENTRIES> requiredShips;
        FixedVector<SpawnShipsRandomEntity, MAX_ENTRIES> randomShips;

    protected:
        template <class IO>
        void TransferShips(IO& io)
        {
            io.Counted(u"requiredShipCount", u"requiredShip", requiredShips);
            io.Counted(u"randomShipCount", u"randomShip", randomShips);
        }
    };
}
